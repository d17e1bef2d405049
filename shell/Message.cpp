/*
 * Opens the message prefab under a parent, wires its two buttons, fills in the texts and stores
 * the caller's callbacks on the dialog. Each button closes the dialog through Dialog::Close with
 * its own callback.
 */
#include "shell/Message.h"

#include "shell/Dialog.h"

namespace app {

void Message::Show(const std::string& title, const std::string& contont, engine::Transform* parent,
                   std::function<void()> action_cancle, std::function<void()> action_ok) {
    auto* dialog = Dialog::Open<Message>("Prefabs/Common/Message", parent);
    if (!dialog) return;
    // Its own parts, so that a second message open beside it wires its own buttons.
    dialog->Button_Cancle =
        Dialog::Wire(*dialog, "Button_Cancle", [dialog] { Dialog::Close(*dialog, dialog->action_cancle); });
    dialog->Button_Ok =
        Dialog::Wire(*dialog, "Button_Ok", [dialog] { Dialog::Close(*dialog, dialog->action_ok); });
    dialog->Text_Title = Dialog::Part<engine::Text>(*dialog, "Text_Title");
    dialog->Text_Contont = Dialog::Part<engine::Text>(*dialog, "Text_Contont");
    // A text part that was not found is skipped; the dialog still opens.
    if (dialog->Text_Title) dialog->Text_Title->text = title;
    if (dialog->Text_Contont) dialog->Text_Contont->text = contont;
    // The button handlers read these members when pressed, so storing them after the wiring is
    // early enough.
    dialog->action_cancle = std::move(action_cancle);
    dialog->action_ok = std::move(action_ok);
}

} // namespace app
