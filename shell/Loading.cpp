/*
 * Steps a counter by at most 1 a frame toward the progress of the held scene load and permits
 * activation at 100.
 */
#include "shell/Loading.h"

#include "engine/scene/SceneManager.h"
#include "shell/SessionHub.h"

namespace app {

void Loading::Update() {
    const SessionHub* hub = SessionHub::Current();
    const auto load = hub ? hub->HeldSceneLoad() : nullptr;
    if (!load) return;
    const float progress = load->progress();
    // A load held back from activating stops at 0.9, so that counts as done; at 0.5 or less the
    // target stays unchanged.
    if (progress >= 0.9f)
        progressVaule = 100;
    else if (progress > 0.5f)
        progressVaule = static_cast<int>(progress * 100);
    if (curProgressVaule < progressVaule) ++curProgressVaule;
    if (curProgressVaule >= 100) load->allowSceneActivation = true;
}

} // namespace app
