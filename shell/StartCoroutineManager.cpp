/*
 * Runs step routines on one persistent object. Start launches Wrap as an engine routine, which
 * calls Advance for one step, waits for what that step yielded, and repeats until the routine ends
 * or Stop is seen; then it raises Finished. Pause and Stop only set flags, which Wrap reads
 * between steps.
 */
#include "shell/StartCoroutineManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace app {

StepRoutine& StepRoutine::operator=(StepRoutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

StepRoutine::~StepRoutine() {
    if (handle_) handle_.destroy();
}

bool StepRoutine::Advance() {
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    // Taking the error out of the promise reports it once. A routine that threw is at its final
    // suspension, so done() below is true and the caller sees the end.
    if (const std::exception_ptr error = std::exchange(handle_.promise().error, nullptr)) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("a routine on the runner failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("a routine on the runner failed");
        }
    }
    return !handle_.done();
}

void StartCoroutineManager::CoroutineState::Start() {
    if (started) return;
    started = true;
    running = true;
    // The wrapper holds a share of the state, so the routine runs on even if the caller drops its
    // pointer.
    Runner().StartRoutine(Wrap(shared_from_this()));
}

void StartCoroutineManager::CoroutineState::Stop() {
    stopped = true;
    running = false;
}

std::shared_ptr<StartCoroutineManager::CoroutineState> StartCoroutineManager::Getsingle(StepRoutine routine) {
    Runner();
    return std::make_shared<CoroutineState>(std::move(routine));
}

StartCoroutineManager& StartCoroutineManager::Runner() {
    if (!singleton) {
        engine::SceneObject* object = engine::SceneObject::Create("StartCoroutineManager");
        singleton = object->AddComponent<StartCoroutineManager>();
        // Without this the runner and its routines would go with the scene in which it was first
        // needed.
        engine::DontDestroyOnLoad(object);
    }
    return *singleton;
}

engine::Routine StartCoroutineManager::Wrap(std::shared_ptr<CoroutineState> state) {
    // A handler subscribed right after Start still hears the end of a routine without steps.
    co_await engine::NextFrame{};
    while (state->running) {
        if (state->paused) {
            co_await engine::NextFrame{};
            continue;
        }
        if (!state->coroutine.Advance()) {
            state->running = false;
            break;
        }
        // Read only after Advance returned true, so the handle is valid. The copy lives in this
        // frame, which keeps the pointers below valid across the co_await.
        const StepRoutine::Wait wait = state->coroutine.wait();
        if (const auto* seconds = std::get_if<engine::Seconds>(&wait))
            co_await *seconds;
        else if (const auto* real = std::get_if<engine::RealSeconds>(&wait))
            co_await *real;
        else if (const auto* until = std::get_if<engine::Until>(&wait))
            co_await *until;
        else if (std::holds_alternative<engine::EndOfFrame>(wait))
            co_await engine::EndOfFrame{};
        else
            co_await engine::NextFrame{};
    }
    state->Finished.Raise(state->stopped);
}

} // namespace app
