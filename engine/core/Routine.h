#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Runtime;

// What a routine can wait for.
struct NextFrame {};
struct EndOfFrame {};
struct Seconds { // game time
    double seconds;
};
struct RealSeconds { // real time, from the clock
    double seconds;
};
struct Until {
    std::function<bool()> predicate;
};

// An asynchronous operation: anything that reports when it is done.
template <class T>
concept AsyncOperationLike = requires(const T& op) {
    { op.done() } -> std::convertible_to<bool>;
};
template <class P>
concept AsyncOperationPointer = !AsyncOperationLike<P> && requires(const P& p) {
    { p->done() } -> std::convertible_to<bool>;
};

// Identifies a started routine for StopRoutine; 0 is none.
using RoutineHandle = std::uint64_t;

namespace detail {

// When a suspended routine may go on: in the routine step after Update, or at the end of the
// frame, not before frame `notBefore`, once `ready` (when given) holds.
struct Wait {
    bool endOfFrame = false;
    long long notBefore = 0;
    std::function<bool()> ready;
};

struct RoutineTask;

// Suspends unless `ready` already holds and `mayContinue` allows skipping the wait.
struct WaitAwaiter {
    Wait wait;
    RoutineTask* task;
    bool mayContinue;

    bool await_ready() const { return mayContinue && wait.ready(); }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const {}
};

} // namespace detail

// A frame-stepped routine: a coroutine returning Routine, started with Component::StartRoutine.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

  private:
    friend class Runtime;
    Handle Release() { return std::exchange(handle_, {}); }
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;

    // Runs a nested routine inside the awaiting one and resumes the latter when it ends.
    // Owns the nested routine's frame, which lives in the awaiting routine's frame.
    class ChildAwaiter {
      public:
        explicit ChildAwaiter(Handle child) : child_(child) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child_) child_.destroy();
        }
        bool await_ready() const noexcept { return !child_; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;

      private:
        Handle child_;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

  public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(EndOfFrame);
        detail::WaitAwaiter await_transform(Seconds wait);
        detail::WaitAwaiter await_transform(RealSeconds wait);
        detail::WaitAwaiter await_transform(Until until);
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(child.Release()); }

        // The operation outlives the wait: it lives in the awaiting routine's frame.
        template <AsyncOperationLike Op> detail::WaitAwaiter await_transform(const Op& op) {
            return Continuable([&op] { return static_cast<bool>(op.done()); });
        }
        template <AsyncOperationPointer Ptr> detail::WaitAwaiter await_transform(Ptr op) {
            return Continuable([op = std::move(op)] { return static_cast<bool>(op->done()); });
        }

      private:
        detail::WaitAwaiter Continuable(std::function<bool()> ready);
    };
};

namespace detail {

// One started routine, owned by the runtime. `current` is the innermost nested routine.
struct RoutineTask {
    RoutineHandle id = 0;
    Component* owner = nullptr;
    bool invoke = false;
    Routine::Handle root;
    std::coroutine_handle<> current;
    Wait wait;
    bool running = false;
    bool stopRequested = false;
};

} // namespace detail

} // namespace engine
