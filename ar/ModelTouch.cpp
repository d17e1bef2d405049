/*
 * Casts a ray from the main camera through a lone finger and raises the run's event with the
 * object it hits, within the reach DravelAR defines and on the layers of layerMask.
 */
#include "ar/ModelTouch.h"

#include "ar/DravelAR.h"
#include "engine/core/RunContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace app {
namespace {

struct Handlers {
    engine::Event<engine::SceneObject*> event;
};

} // namespace

engine::Event<engine::SceneObject*>& ModelTouch::ModelTouchEvent() {
    return engine::RunContext::Get<Handlers>().event;
}

void ModelTouch::Update() {
    if (engine::Input::touchCount() != 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A finger held still or lifted reports nothing, while a dragged one reports in each frame it
    // moves over a hit object.
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({touch.position.x, touch.position.y, 0}), hit,
                                  DravelAR::kRayReach, layerMask))
        return;
    if (!ModelTouchEvent().empty()) ModelTouchEvent().Raise(hit.transform->gameObject());
}

} // namespace app
