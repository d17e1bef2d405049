#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "scenes/MeshController.h"

namespace app {

// The edge handle of one face of the room box. While the face's edge is on screen it shows the
// set-size button; once the edge has left the screen it shows its own sign at the border instead,
// and pressing and dragging the sign moves the face.
class ImageDrag : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
  public:
    engine::Ref<MeshController> t;
    // The box; MeshController::Instance() when none is held yet.
    MeshController* T();
    // Takes MeshController::Instance() whatever is given.
    void SetT(MeshController* ignored);
    WallSpace sign_WallSpace = WallSpace::None;
    // Moved by the ceiling's handle.
    engine::Ref<engine::RectTransform> title_rect;
    bool pointerDown = false;
    engine::Ref<engine::RectTransform> rect_trans;
    // Shown while the edge is on screen.
    engine::Ref<engine::SceneObject> Button_Set_Size;

    static constexpr float kTitleHeight = 106;

    // Moves the handle by the letterbox margin on its side.
    void InitPosition();
    // The sign or the set-size button, by whether the face's edge has left the screen.
    void ShowSign();

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace app
