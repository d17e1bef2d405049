/*
 * Opens a notice and closes it with its action when the pointer is released, not when it is
 * pressed.
 */
#include "shell/WarningPanel.h"

#include "shell/Dialog.h"

namespace app {

WarningPanel* WarningPanel::Show(const std::string& contont, engine::Transform* parent,
                                 std::function<void()> action) {
    auto* panel = Dialog::Open<WarningPanel>("Prefabs/Common/WarningPanel", parent);
    if (!panel) return nullptr;
    // The template's builder has bound the label already, so no lookup by name is needed.
    if (panel->Text_Contont) panel->Text_Contont->text = contont;
    panel->_callback = std::move(action);
    return panel;
}

void WarningPanel::OnPointerDown(const engine::PointerEventData&) {}

void WarningPanel::OnPointerUp(const engine::PointerEventData&) {
    if (_callback) Dialog::Close(*this, _callback);
}

} // namespace app
