/*
 * Remembers the slider's value when its handle is pressed and hands the old and new values to a
 * callback on release.
 */
#include "editing/SliderChangedBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Pointer.h"

namespace app {

void SliderChangedBase::Start() {
    const engine::Transform* area = transform()->parent();
    const engine::Transform* owner = area ? area->parent() : nullptr;
    slider = owner ? owner->GetComponent<engine::Slider>() : nullptr;
}

void SliderChangedBase::OnPointerDown(const engine::PointerEventData&) {
    if (!slider) return;
    down = true;
    oldval = static_cast<int>(slider->value());
}

void SliderChangedBase::Update() {
    // Polled rather than received as an event, so a release away from the handle counts too.
    if (!down || !engine::Pointer::up()) return;
    down = false;
    if (valChangedAction && slider) valChangedAction(oldval, static_cast<int>(slider->value()));
}

} // namespace app
