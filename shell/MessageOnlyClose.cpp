/*
 * Opens a tip with a backdrop behind it and gives the close button and a tap on the backdrop the
 * same handler.
 */
#include "shell/MessageOnlyClose.h"

#include "shell/Dialog.h"
#include "shell/WarningWindowClicked.h"

namespace app {

MessageOnlyClose* MessageOnlyClose::Show(engine::Transform* parent, std::function<void()> action_Close) {
    auto* dialog = Dialog::Open<MessageOnlyClose>("Prefabs/Common/MessageOnlyClose", parent);
    if (!dialog) return nullptr;
    dialog->action_Close = std::move(action_Close);
    auto close = [dialog] { Dialog::Close(*dialog, dialog->action_Close); };
    dialog->button_Close = Dialog::Wire(*dialog, "Button_Close", close);
    // Without a backdrop the tip still works and closes by its button.
    if (auto* backdrop = Dialog::Open<WarningWindowClicked>("Prefabs/ClickToCancle", parent)) {
        // Directly behind the dialog: the dialog moves one place up.
        backdrop->transform()->SetSiblingIndex(dialog->transform()->GetSiblingIndex());
        dialog->backdrop_ = backdrop;
        dialog->subscription_ = backdrop->OnBackImageClicked.Add(close);
    }
    return dialog;
}

void MessageOnlyClose::OnDestroy() {
    // The handler holds a plain pointer to this dialog, and the backdrop can outlive it; a later
    // tap would otherwise reach a destroyed dialog.
    if (backdrop_) backdrop_->OnBackImageClicked.Remove(subscription_);
}

} // namespace app
