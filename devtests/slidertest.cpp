/*
 * Makes two shared gizmos follow this object. Start gives each controller a placing function and a
 * follow function, and Update runs the follow functions every frame. The height line stands on the
 * plane y = 0 below the object, while the ring sits at the object itself. A controller with no
 * instance when Start runs is not given these functions later.
 */
#include "devtests/slidertest.h"

#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace app {
namespace {

constexpr float kLineAbove = 0.5f;

} // namespace

void slidertest::Start() {
    // The controllers keep the follow functions, so these capture a checked reference to the
    // transform instead of this.
    const engine::Ref<engine::Transform> self(transform());
    auto place = [self](engine::SceneObject& gizmo) {
        if (self) gizmo.transform()->SetPosition({self->position().x, 0, self->position().z});
    };
    if (ShowHighController* line = ShowHighController::Instance()) {
        line->InitPosition(b, place);
        line->FollowFunction([self](engine::SceneObject& gizmo) {
            if (!self) return;
            const engine::Vector3 p = self->position();
            gizmo.transform()->SetPosition({p.x, 0, p.z});
            auto* renderer = gizmo.GetComponent<engine::LineRenderer>();
            engine::SceneObject* inner = gizmo.Find("neiquan");
            // The gizmo has just been moved to y = 0, so this is the object's height above that
            // plane: 0.5 hides the line and its inner child, 0.6 shows them.
            const bool shown = p.y - gizmo.transform()->position().y > kLineAbove;
            if (renderer) renderer->SetEnabled(shown);
            if (inner) inner->SetActive(shown);
            if (!shown || !renderer) return;
            renderer->SetPositions({gizmo.transform()->position(), p});
            const float length = (p - gizmo.transform()->position()).magnitude();
            // The texture repeats once per line width, so it is not stretched as the line grows:
            // length 2 at width 0.1 gives 20 repeats. A zero width would divide by zero.
            if (engine::Material* material = renderer->material(); material && renderer->widthMultiplier != 0)
                material->SetTextureScale("_MainTex", {length / renderer->widthMultiplier, 1});
        });
    }
    if (RotController* ring = RotController::Instance()) {
        ring->InitPosition(b, place);
        ring->FollowFunction([self](engine::SceneObject& gizmo) {
            if (self) gizmo.transform()->SetPosition(self->position());
        });
    }
}

void slidertest::Update() {
    if (ShowHighController* line = ShowHighController::Instance()) line->ExecuteFollowFunction();
    if (RotController* ring = RotController::Instance()) ring->ExecuteFollowFunction();
}

} // namespace app
