/*
 * Asks for a name and one of four room options and passes them to the caller's callbacks. Show
 * opens the prefab, wires the buttons, fills the parts and stores the callbacks on the dialog. The
 * buttons lead to Cancel or Confirm, which save the input through Remember in a record shared by
 * the dialogs of a run. The next Show selects the remembered option again, while its initial name
 * comes from the caller.
 */
#include "shell/MessageInput.h"

#include "engine/core/RunContext.h"
#include "shell/Dialog.h"
#include "shell/SessionHub.h"

namespace app {
namespace {

struct LastDialog {
    std::string saveName;
    int index_dropdown = 0;
};

} // namespace

std::string& MessageInput::saveName() {
    return engine::RunContext::Get<LastDialog>().saveName;
}

int& MessageInput::index_dropdown() {
    return engine::RunContext::Get<LastDialog>().index_dropdown;
}

MessageInput* MessageInput::Show(const std::string& title, const std::string& contont,
                                 const std::string& canclecontont, const std::string& okcontont,
                                 engine::Transform* parent, std::function<void()> action_cancle,
                                 OkAction action_ok, ChangeAction inputFieldonValueChanged) {
    auto* dialog = Dialog::Open<MessageInput>("Prefabs/Common/MessageInput", parent);
    if (!dialog) return nullptr;
    dialog->Button_Cancle = Dialog::Wire(*dialog, "Button_Cancle", [dialog] { dialog->Cancel(); });
    // Closing counts as cancelling: it runs the same callback and remembers the input too.
    dialog->Button_Close = Dialog::Wire(*dialog, "Button_Close", [dialog] { dialog->Cancel(); });
    dialog->Button_GoOn = Dialog::Wire(*dialog, "Button_GoOn", [dialog] { dialog->Confirm(); });
    dialog->Text_Title = Dialog::Part<engine::Text>(*dialog, "Text_Title");
    dialog->Text_Contont = Dialog::Part<engine::InputField>(*dialog, "InputField");
    dialog->dropdown = Dialog::Part<engine::Dropdown>(*dialog, "Dropdown");
    if (dialog->Text_Title) dialog->Text_Title->text = SessionHub::Language(title);
    Dialog::Fill(*dialog, "Button_Cancle", SessionHub::Language(canclecontont));
    Dialog::Fill(*dialog, "Button_GoOn", SessionHub::Language(okcontont));
    if (dialog->Text_Contont) {
        // An empty contont leaves the field as the prefab has it. The text is set before the
        // listener is added, so the initial name is not reported as a change.
        if (!contont.empty()) dialog->Text_Contont->SetText(contont);
        Dialog::Fill(*dialog, "InputField", SessionHub::Language("tip_input_product_defauleName"));
        dialog->Text_Contont->onValueChanged.Add([dialog](const std::string& text) {
            if (dialog->action_inputFieldonValueChanged) dialog->action_inputFieldonValueChanged(text);
        });
    }
    if (dialog->dropdown) {
        dialog->dropdown->AddOptions({SessionHub::Language("livingrooom"), SessionHub::Language("bedroom"),
                                      SessionHub::Language("diningroom"), SessionHub::Language("office")});
        // The options go in first, so that the remembered index has an entry to select. The first
        // dialog of a run uses index 0.
        dialog->dropdown->SetValue(index_dropdown());
    }
    // The handlers above read these members when they fire, not when they are wired.
    dialog->action_cancle = std::move(action_cancle);
    dialog->action_ok = std::move(action_ok);
    dialog->action_inputFieldonValueChanged = std::move(inputFieldonValueChanged);
    return dialog;
}

std::string MessageInput::Name() const {
    return Text_Contont ? Text_Contont->text() : std::string();
}

void MessageInput::Remember() const {
    saveName() = Name();
    if (dropdown) index_dropdown() = dropdown->value();
}

void MessageInput::Cancel() {
    // The callback runs before Remember, so saveName and index_dropdown still hold the previous
    // dialog's values while it runs.
    if (action_cancle) action_cancle();
    Remember();
    engine::Destroy(gameObject());
}

void MessageInput::Confirm() {
    // Taken before the callback, so the check at the end judges the name as it was when the button
    // was pressed.
    const std::string name = Name();
    if (action_ok) {
        std::string option;
        // Value 1 passes the second option's text. Without a dropdown, or with a value at or past
        // the end of the list, option stays empty.
        if (dropdown && dropdown->value() < static_cast<int>(dropdown->options().size()))
            option = dropdown->options()[dropdown->value()].text;
        // Runs for an empty name as well, so action_ok must cope with one and can be called again
        // on the next press.
        action_ok(name, option);
        Remember();
    }
    // An empty name keeps the dialog open for the user to enter one.
    if (!name.empty()) engine::Destroy(gameObject());
}

} // namespace app
