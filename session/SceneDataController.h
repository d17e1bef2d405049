#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "session/CameraData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace app {

// Scene-wide state that outlives scene changes: the room, the mapping between screen points and the
// render texture the editor shows the photo through, and the back key's leave dialog. One instance,
// kept across scene loads.
class SceneDataController : public engine::Component {
  public:
    // The stored instance, else the first one in the active scene, else a new object "Singleton of
    // SceneDataController" with one. None once the application quits.
    static SceneDataController* Instance();

    // Fractions of the screen's width and height the shown band of the render texture fills.
    float screen_Change_width = 1;
    float screen_Change_height = 1;
    // The render-texture point, in its pixels, shown at the band's centre.
    engine::Vector2 center_Larger;
    float background_size_times = 1;
    std::string cameraset_type;
    std::string floorTexture = "board";
    std::string light_direction = "top";
    std::string _id;
    // Floor corners of the room outline, metres, y up.
    std::vector<engine::Vector3> pointers;
    float high = 0;
    // The camera pose of the stored view shown.
    CameraData cameraData;
    float scale = 1;
    std::shared_ptr<const engine::Sprite> background;
    // Background pictures by address or local path, kept for the whole run.
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> dic_Background;
    bool canAdjustBackground = false;
    // Whether the back key may open the leave dialog.
    bool escBtn_canuse = true;

    static constexpr engine::Vector2 kOffPicture{-1000, -1000};

    // A screen point to render-texture pixels; kOffPicture on or outside the band's edges. Unchanged
    // while the main camera draws to the screen.
    engine::Vector2 ScreenVectorChange(engine::Vector2 point) const;
    // A render-texture point (clamped to the texture) to the screen point inside the band.
    engine::Vector2 ChangeToRealScreenVector(engine::Vector2 point) const;

    // Re-anchors a picture for zoom about pivot, from the centre point and the zoom factor.
    void SetPivot(engine::RectTransform& rect, engine::Vector2 pivot) const;

    // The leave dialog of the back key, unless leaving is off or the dialog is already open: "quit"
    // hands back to the host, "continueDesign" or a click beside the dialog closes it.
    void ShowLeaveDialog();

    void OnBackclickToCancel() { escBtn_canuse = true; }
    void Init() {}

  protected:
    void Awake() override;
    void Update() override;

  private:
    static inline engine::Ref<SceneDataController> s_instance;
};

} // namespace app
