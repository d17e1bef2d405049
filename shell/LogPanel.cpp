/*
 * Opens a log dialog, wires its buttons and times presses on it: OnPointerDown stores the moment
 * and OnPointerUp measures from it.
 */
#include "shell/LogPanel.h"

#include "engine/core/Time.h"
#include "shell/Dialog.h"

namespace app {

LogPanel* LogPanel::Show(const std::string& content, engine::Transform* parent) {
    auto* panel = Dialog::Open<LogPanel>("Prefabs/Common/LogPanel", parent);
    if (!panel) return nullptr;
    // Parts not set in the prefab are skipped, and the panel still opens.
    if (panel->contentlabel) panel->contentlabel->text = content;
    if (panel->closebutton) panel->closebutton->onClick.Add([panel] { Dialog::Close(*panel, nullptr); });
    if (panel->closeinputbutton)
        panel->closeinputbutton->onClick.Add([panel] {
            if (panel->inputField) panel->inputField->gameObject()->SetActive(false);
        });
    return panel;
}

void LogPanel::OnPointerDown(const engine::PointerEventData&) {
    starttime = engine::Time::realtimeSinceStartup();
}

void LogPanel::OnPointerUp(const engine::PointerEventData&) {
    // Real time keeps the measure independent of game time scaling; a press of exactly 1 second is
    // still too short, one of 1.2 seconds copies.
    if (engine::Time::realtimeSinceStartup() - starttime <= kCopyPress || !inputField || !contentlabel)
        return;
    inputField->SetText(contentlabel->text);
    inputField->gameObject()->SetActive(true);
}

} // namespace app
