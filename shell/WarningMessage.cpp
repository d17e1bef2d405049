/*
 * Opens a toast from its template, fills it and, when asked, schedules its closing with the
 * caller's action.
 */
#include "shell/WarningMessage.h"

#include "shell/Dialog.h"

namespace app {

WarningMessage* WarningMessage::Show(const std::string& contont, engine::Transform* parent,
                                     engine::Vector3 positon, bool isDestroy, float destroyTime,
                                     std::function<void()> action) {
    auto* toast = Dialog::Open<WarningMessage>("Prefabs/Common/WarningMessage", nullptr);
    // A failed opening leaves the flag as it was.
    if (!toast) return nullptr;
    showing = true;
    toast->transform()->SetParent(parent, true);
    // Set after the reparenting, which keeps the world position and so recomputes the local one;
    // the other order would lose positon.
    toast->transform()->localPosition = positon;
    toast->_position = positon;
    toast->_isDestroy = isDestroy;
    toast->_destroyTime = destroyTime;
    toast->_callback = std::move(action);
    toast->Text_Contont = Dialog::Part<engine::Text>(*toast, "Text_Contont");
    if (toast->Text_Contont) toast->Text_Contont->text = contont;
    if (isDestroy) toast->Invoke([toast] { Dialog::Close(*toast, toast->_callback); }, destroyTime);
    return toast;
}

void WarningMessage::OnDestroy() {
    showing = false;
}

} // namespace app
