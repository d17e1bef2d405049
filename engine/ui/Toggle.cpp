/*
 * Keeps a toggle's state, its check mark and its group in step. State changes go through Set,
 * which tells the group when a toggle turns on; the group then calls Set(false, true) on the
 * others. Enabled toggles register with their group and leave it when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    const auto toggles = toggles_.Get();
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* toggle) { return toggle->isOn(); });
}

void ToggleGroup::NotifyToggleOn(const Toggle& on) {
    for (Toggle* toggle : toggles_.Get())
        if (toggle != &on) toggle->Set(false, true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Must precede the assignment, or the old group would keep this toggle.
    if (group_) group_->toggles_.Remove(this);
    group_ = group;
    if (isActiveAndEnabled()) OnEnable();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isOn_ && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff) return;
    Set(!isOn_, true);
}

void Toggle::OnEnable() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (!group_) return;
    group_->toggles_.Add(this);
    if (isOn_) group_->NotifyToggleOn(*this);
}

void Toggle::OnDisable() {
    if (group_) group_->toggles_.Remove(this);
}

void Toggle::Set(bool on, bool notify) {
    if (graphic) graphic->SetEnabled(on);
    if (on == isOn_) return;
    isOn_ = on;
    // Only turning on reaches the group, so the calls it makes to turn others off end here.
    if (on && group_) group_->NotifyToggleOn(*this);
    if (notify) onValueChanged.Raise(on);
}

} // namespace engine
