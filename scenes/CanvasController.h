#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace app {

class ProductsController;

// On the photo-view panel: a one-finger swipe at zoom 1 switches the camera view, a pinch zooms the
// panel (1x to 5x) about the fingers' midpoint, a one-finger move pans the zoomed picture; after each
// change the minimap and then the zoom percentage show for a second. The panel's units are texture
// pixels; the scene state's zoom and centre follow every change, so that touches map onto the
// texture as it is shown.
class CanvasController : public engine::Component {
  public:
    int scaleMax = 5;
    int scaleMin = 1;
    engine::Ref<engine::RectTransform> rect_transform;
    int minimap_shrink_size = 5;
    int Camera_main_targetTexture_width = 0;
    int Camera_main_targetTexture_height = 0;
    // The frame inside the minimap that marks the visible part.
    engine::Ref<engine::RectTransform> minimap_WithSize;
    // A placed product is selected: the photo view leaves the touches alone.
    bool HasProduct = false;
    bool twoTouch_Begen = true;
    float two_touch_dir = 0;
    float scale_x = 1;
    float old_scale_x = 1;
    engine::Vector2 delt_total;
    engine::RoutineHandle _showMiniMap = 0;
    // The zoom-percentage label; its first text child gets the text.
    engine::Ref<engine::SceneObject> panal_Scale;

    // Pans by v (the panel's parent's units, texture pixels at zoom 1).
    void MoveMethod(engine::Vector2 v);
    // After a zoom-out: brings the picture's edges back to the view's, or resets the zoom.
    void CheckBound(float previousZoom);
    void SetMinimapPosition();
    engine::Routine ShowMiniMap();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Zoom 1 about the picture's centre; the panel keeps its pivot.
    void ResetZoom();
    void Pinch(engine::Vector2 first, engine::Vector2 second);
    void Pan(engine::Vector2 pixels);

    engine::Ref<ProductsController> selection;
    std::optional<engine::Event<engine::Transform*>::Id> selectionHeard;
};

} // namespace app
