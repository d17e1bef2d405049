#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <variant>

namespace app {

// A routine for the global runner. Each `co_yield` ends one step and names what to wait for before
// the next: engine::NextFrame{}, Seconds, RealSeconds, EndOfFrame, Until, or an operation with
// done(). Handing the waits out is what lets the runner pause between steps.
class [[nodiscard]] StepRoutine {
  public:
    using Wait = std::variant<engine::NextFrame, engine::EndOfFrame, engine::Seconds, engine::RealSeconds,
                              engine::Until>;

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        StepRoutine get_return_object() { return StepRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(Wait next) {
            wait = std::move(next);
            return {};
        }
        // The operation outlives the wait: the routine stays suspended at this yield meanwhile.
        template <engine::AsyncOperationLike Op> std::suspend_always yield_value(const Op& op) {
            return yield_value(engine::Until{[&op] { return static_cast<bool>(op.done()); }});
        }
        template <engine::AsyncOperationPointer Ptr> std::suspend_always yield_value(Ptr op) {
            return yield_value(engine::Until{[op = std::move(op)] { return static_cast<bool>(op->done()); }});
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // No routine: the runner ends it at once.
    StepRoutine() = default;
    StepRoutine(StepRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    StepRoutine& operator=(StepRoutine&& other) noexcept;
    ~StepRoutine();

    // Runs the next step; false once the routine has ended (a throwing routine ends, logged).
    bool Advance();
    // What the last step asked to wait for.
    const Wait& wait() const { return handle_.promise().wait; }

  private:
    explicit StepRoutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The application-wide runner: routines that must outlive the screen that started them run on one
// object that survives scene loads. Main thread only.
class StartCoroutineManager : public engine::Component {
  public:
    // One routine on the runner: created, running (possibly paused), then ended with one Finished.
    class CoroutineState : public std::enable_shared_from_this<CoroutineState> {
      public:
        explicit CoroutineState(StepRoutine routine) : coroutine(std::move(routine)) {}

        // Raised once, when the routine has ended; true when it ended through Stop.
        engine::Event<bool> Finished;

        // Starts the routine on the runner; later calls are ignored, so that it runs and ends once.
        void Start();
        // The routine is not advanced again; Finished(true) follows at the wrapper's next resumption.
        void Stop();
        void Pause() { paused = true; }
        void Unpause() { paused = false; }
        bool Running() const { return running; }
        bool Paused() const { return paused; }

      private:
        friend class StartCoroutineManager;
        StepRoutine coroutine;
        bool started = false;
        bool running = false;
        bool paused = false;
        bool stopped = false;
    };

    // Makes sure the runner exists and wraps the routine in a new state, not yet started.
    static std::shared_ptr<CoroutineState> Getsingle(StepRoutine routine);

  private:
    static StartCoroutineManager& Runner();
    static engine::Routine Wrap(std::shared_ptr<CoroutineState> state);

    static inline engine::Ref<StartCoroutineManager> singleton;
};

} // namespace app
