/*
 * Opens a toast from its template, fills in the text looked up for the language key and schedules
 * the closing; a toast without its label still closes after the delay.
 */
#include "shell/DelayedMessage.h"

#include "shell/Dialog.h"
#include "shell/SessionHub.h"

namespace app {

void DelayedMessage::ShowMessage(engine::Transform* parent, const std::string& contont, float delaytime) {
    auto* toast = Dialog::Open<DelayedMessage>("Prefabs/Common/DelayedMessage", parent);
    if (!toast) return;
    toast->text = Dialog::Part<engine::Text>(*toast, "text");
    if (toast->text) toast->text->text = SessionHub::Language(contont);
    toast->Invoke([toast] { Dialog::Close(*toast, nullptr); }, delaytime);
}

} // namespace app
