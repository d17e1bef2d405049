/*
 * Changes scene by two separate routes: SwitchToScene hands a name straight to the scene manager,
 * SwitchScene starts a routine that has the session hub run again. Awake puts the component into
 * one shared reference, which Instance reads, so the newest replaces the one before. A missing
 * name or hub is logged and ends the attempt.
 */
#include "shell/LoadingController.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "shell/SessionHub.h"

#include <cstdint>

namespace app {
namespace {

engine::Ref<LoadingController>& Last() {
    static engine::Ref<LoadingController> last;
    return last;
}

} // namespace

LoadingController* LoadingController::Instance() {
    return Last().get();
}

void LoadingController::Awake() {
    Last() = this;
}

void LoadingController::SwitchToScene(MScene scene) {
    const auto name = StringEnum::GetStringValue(scene);
    if (!name) {
        engine::Debug::LogError("LoadingController: no scene is named for " +
                                std::to_string(static_cast<std::int32_t>(scene)));
        return;
    }
    engine::SceneManager::LoadScene(*name);
}

void LoadingController::SwitchScene(const std::string& sceneName) {
    StartRoutine(GoToScene(sceneName));
}

engine::Routine LoadingController::GoToScene(std::string) {
    co_await engine::NextFrame{};
    // Looked up after the wait, as the hub may change or go during that frame.
    if (SessionHub* hub = SessionHub::Current())
        hub->Run();
    else
        engine::Debug::LogError("LoadingController: no session hub to start again");
}

} // namespace app
