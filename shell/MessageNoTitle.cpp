/*
 * Opens a question dialog from its prefab, with the message and both button captions looked up as
 * language keys. Each button closes the dialog with its own callback, and the dialog is returned
 * to the caller.
 */
#include "shell/MessageNoTitle.h"

#include "shell/Dialog.h"
#include "shell/SessionHub.h"

namespace app {

MessageNoTitle* MessageNoTitle::Show(const std::string& contont, const std::string& canclecontont,
                                     const std::string& okcontont, engine::Transform* parent,
                                     std::function<void()> action_cancle, std::function<void()> action_ok) {
    auto* dialog = Dialog::Open<MessageNoTitle>("Prefabs/Common/MessageNoTitle", parent);
    // The callbacks are dropped without being called when the dialog cannot be opened.
    if (!dialog) return nullptr;
    dialog->Button_Cancle =
        Dialog::Wire(*dialog, "Button_Cancle", [dialog] { Dialog::Close(*dialog, dialog->action_cancle); });
    dialog->Button_GoOn =
        Dialog::Wire(*dialog, "Button_GoOn", [dialog] { Dialog::Close(*dialog, dialog->action_ok); });
    dialog->Text_Contont = Dialog::Part<engine::Text>(*dialog, "Text_Contont");
    if (dialog->Text_Contont) dialog->Text_Contont->text = SessionHub::Language(contont);
    Dialog::Fill(*dialog, "Button_Cancle", SessionHub::Language(canclecontont));
    Dialog::Fill(*dialog, "Button_GoOn", SessionHub::Language(okcontont));
    // Stored last, which is early enough because the button handlers read them only when pressed.
    dialog->action_cancle = std::move(action_cancle);
    dialog->action_ok = std::move(action_ok);
    return dialog;
}

} // namespace app
