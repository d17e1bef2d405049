/*
 * Finds a dialog's parts by object name for wiring and filling; a missing part is logged by the
 * lookup and skipped, so the rest of the dialog keeps working.
 */
#include "shell/Dialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {

engine::Button* Dialog::Wire(engine::Component& dialog, std::string_view name,
                             std::function<void()> handler) {
    engine::Button* button = Part<engine::Button>(dialog, name);
    if (button) button->onClick.Add(std::move(handler));
    return button;
}

void Dialog::Fill(const engine::Component& dialog, std::string_view name, const std::string& text) {
    if (engine::Text* label = Part<engine::Text>(dialog, name)) label->text = text;
}

void Dialog::Close(engine::Component& dialog, const std::function<void()>& callback) {
    // Runs first, while the dialog's object has not yet been destroyed.
    if (callback) callback();
    engine::Destroy(dialog.gameObject());
}

} // namespace app
