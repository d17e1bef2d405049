/*
 * Slides a panel between y = 0 (open) and its shut position. The toggle only sets the flag and
 * swaps the icons; the update then moves the panel a step per frame until it stands exactly at its
 * end.
 */
#include "shell/ExpandedView.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

// Where the panel stands shut, above the screen; within the snaps it jumps to its end.
constexpr float kShutY = 1456;
constexpr float kShutSnap = 1450;
constexpr float kOpenSnap = 0.1f;
constexpr float kStep = 0.2f;

} // namespace

void ExpandedView::Start() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    // The handler checks this reference before use, since the toggle's event may outlive the
    // component.
    const engine::Ref<ExpandedView> self(this);
    toggle->onValueChanged.Add([self](bool on) {
        if (self) self->CC(on);
    });
}

void ExpandedView::CC(bool open) {
    b = open;
    if (image_guan) image_guan->SetEnabled(open);
    if (image_kai) image_kai->SetEnabled(!open);
}

void ExpandedView::Update() {
    if (!rect) return;
    engine::Transform& panel = *rect->transform();
    const float y = panel.localPosition.y;
    if (b && y != 0) {
        panel.localPosition = engine::Vector3::Lerp(panel.localPosition, engine::Vector3::zero(), kStep);
        // Each step covers a fifth of what remains, 1456 to 1164.8 to 931.84, so without the snap
        // the panel would only creep towards its end.
        if (panel.localPosition.y < kOpenSnap) panel.localPosition = engine::Vector3::zero();
    } else if (!b && y != kShutY) {
        panel.localPosition = engine::Vector3::Lerp(panel.localPosition, {0, kShutY, 0}, kStep);
        if (panel.localPosition.y > kShutSnap) panel.localPosition = {0, kShutY, 0};
    }
}

} // namespace app
