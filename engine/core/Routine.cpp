/*
 * Connects routines to the runtime's frame steps. Awaiting a wait stores its conditions in the
 * shared task, while awaiting a nested routine switches the task to the child and back to the
 * parent when it ends.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace detail {

void WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    wait.notBefore = Runtime::Current().NotBefore(wait.endOfFrame);
    task->wait = std::move(wait);
}

} // namespace detail

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& nested = child_.promise();
    // The child has not started yet, so it gets the task before its first wait needs it.
    nested.task = parent.promise().task;
    nested.continuation = parent;
    nested.task->current = child_;
    return child_;
}

void Routine::ChildAwaiter::await_resume() const {
    // An exception that ended the child continues in the parent, at its co_await.
    if (child_.promise().error) std::rethrow_exception(child_.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    // An outermost routine has nobody to continue, so control returns to whoever resumed it.
    if (!promise.continuation) return std::noop_coroutine();
    promise.task->current = promise.continuation;
    return promise.continuation;
}

detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {{}, task, false};
}

detail::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return {{true, 0, {}}, task, false};
}

detail::WaitAwaiter Routine::promise_type::await_transform(Seconds wait) {
    return {{false, 0, Runtime::Current().GameTimeReached(wait.seconds)}, task, false};
}

detail::WaitAwaiter Routine::promise_type::await_transform(RealSeconds wait) {
    return {{false, 0, Runtime::Current().RealTimeReached(wait.seconds)}, task, false};
}

detail::WaitAwaiter Routine::promise_type::await_transform(Until until) {
    // A predicate that already holds lets the routine go on without suspending, unlike the timed
    // waits.
    return Continuable(std::move(until.predicate));
}

detail::WaitAwaiter Routine::promise_type::Continuable(std::function<bool()> ready) {
    return {{false, 0, std::move(ready)}, task, true};
}

} // namespace engine
