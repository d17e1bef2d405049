/*
 * Drives a count in two phases, first by the hub's percentage and then, as soon as the hub holds a
 * scene load, by that load's progress.
 */
#include "shell/LoadingPercent.h"

#include "engine/scene/SceneManager.h"
#include "shell/EventManager.h"
#include "shell/SessionHub.h"

#include <string>

namespace app {

// Gives 31 for count 30 at progress 0.5 (target 50), but 50 for count 50, where the target stays 0
// and the count holds.
int LoadingPercent::NextCount(int count, float progress) {
    int target = 0;
    if (progress >= 0.9f)
        target = 100;
    else if (progress > count / 100.0f)
        target = static_cast<int>(progress * 100);
    return count < target ? count + 1 : count;
}

void LoadingPercent::Start() {
    text = GetComponent<engine::Text>();
}

void LoadingPercent::Update() {
    SessionHub* hub = SessionHub::Current();
    if (!async) {
        if (hub && curProgressVaule < hub->LoadingPercentage()) ++curProgressVaule;
        Show();
        if (hub) async = hub->HeldSceneLoad();
        return;
    }
    curProgressVaule = NextCount(curProgressVaule, async->progress());
    // Drawn before the check, so the label already has 100 when activation is allowed.
    Show();
    if (curProgressVaule != 100) return;
    EventManager::Instance().RemoveListening(EventKey::OnReturnErr);
    async->allowSceneActivation = true;
    if (hub) hub->SceneLoadShown();
}

void LoadingPercent::Show() {
    if (text) text->text = std::to_string(curProgressVaule) + "%";
    if (slider) slider->SetValue(static_cast<float>(curProgressVaule));
}

} // namespace app
