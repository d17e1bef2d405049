#pragma once

#include "shell/StartCoroutineManager.h"

#include <functional>
#include <memory>

namespace app {

// The handle a caller keeps to a routine on the global runner. Dropping the handle leaves the
// routine running; only its Finished stops reaching this handle's listeners.
class MStartCoroutine {
  public:
    using FinishedHandler = std::function<void(bool manual)>;

    explicit MStartCoroutine(StepRoutine routine, bool autoStart = true);
    ~MStartCoroutine();
    MStartCoroutine(const MStartCoroutine&) = delete;
    MStartCoroutine& operator=(const MStartCoroutine&) = delete;

    // Repeats the state's Finished: true when the routine ended through Stop.
    engine::Event<bool> Finished;
    std::shared_ptr<StartCoroutineManager::CoroutineState> task;

    void Start() { task->Start(); }
    void Stop() { task->Stop(); }
    void Pause() { task->Pause(); }
    void Unpause() { task->Unpause(); }
    bool Running() const { return task->Running(); }
    bool Paused() const { return task->Paused(); }

  private:
    engine::Event<bool>::Id subscription_;
};

} // namespace app
