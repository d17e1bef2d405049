/*
 * Ties a handle to a shared routine state and relays that state's end to the handle's own
 * listeners.
 */
#include "shell/MStartCoroutine.h"

namespace app {

MStartCoroutine::MStartCoroutine(StepRoutine routine, bool autoStart)
    : task(StartCoroutineManager::Getsingle(std::move(routine))),
      subscription_(task->Finished.Add([this](bool manual) { Finished.Raise(manual); })) {
    if (autoStart) Start();
}

MStartCoroutine::~MStartCoroutine() {
    // The handler captures this, and the state can outlive the handle.
    task->Finished.Remove(subscription_);
}

} // namespace app
