/*
 * Casts a ray each frame from the main camera through its object's screen position, after applying
 * any mouse turn.
 */
#include "devtests/TriggerTest.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace app {

void TriggerTest::Update() {
    if (engine::Input::GetMouseButton(0))
        transform()->Rotate(engine::Vector3(0, engine::Input::GetAxis("Mouse X"), 0), engine::Space::Self);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(transform()->position()));
    engine::RaycastHit hit;
    // A hit within 100 units only records the point; the object itself is moved only on a miss.
    if (engine::Physics::Raycast(ray, hit, 100, layer))
        vvvv = hit.point;
    else
        transform()->SetPosition(vvvv);
}

} // namespace app
