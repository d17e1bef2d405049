/*
 * Moves work from any thread into the main thread's frame loop through two queues behind one
 * mutex. A call-with-result gets a ticket; Update runs the call and stores its result under that
 * ticket, where the posting thread, polling in PostEventReturn, picks it up. Plain actions are
 * queued and forgotten by the poster's caller. Create must run on the main thread first, because
 * it records the thread id that decides between running a call directly and queueing it.
 */
#include "framework/threading/MainThreadEventPoster.h"

#include "engine/core/Debug.h"
#include "framework/GlobalData.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace Nubo {
namespace {

using namespace std::chrono_literals;

struct ReturnEvent {
    std::uint64_t ticket;
    MainThreadEventPoster::ReturnFunc func;
};

// lockObj guards everything below it.
std::mutex lockObj;
std::deque<MainThreadEventPoster::Action> events;
std::deque<ReturnEvent> returnEvents;
// Results by ticket, each kept from the moment its call has run until the waiting thread takes it
// out.
std::unordered_map<std::uint64_t, std::any> keyValues;
// Known from the poster's creation until its destruction.
std::optional<std::thread::id> mainThreadId;
// Raised under the lock before use, so the first queued call gets ticket 1 and the next 2, and two
// waiting threads cannot take each other's result.
std::uint64_t lastTicket = 0;

constexpr auto kPollInterval = 50ms;

// Rethrowing is how the stored exception's type is recovered. The pointer must not be null, which
// holds for callers inside a catch block.
std::string Reason(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Posted code never lets an exception into the frame loop or the waiting thread.
std::any RunCall(const MainThreadEventPoster::ReturnFunc& func) {
    try {
        return func();
    } catch (...) {
        engine::Debug::LogError("MainThreadEventPoster: a call-with-result failed: " +
                                Reason(std::current_exception()) + "; its caller gets no result");
    }
    // The empty result of a failed call is still stored under its ticket by Update, which is what
    // ends the caller's wait.
    return {};
}

void RunAction(const MainThreadEventPoster::Action& action) {
    try {
        action();
    } catch (...) {
        engine::Debug::LogError("MainThreadEventPoster: a posted action failed: " +
                                Reason(std::current_exception()));
    }
}

} // namespace

MainThreadEventPoster* MainThreadEventPoster::Create() {
    // The root comes first: its start-up is what creates the poster.
    GlobalData* root = GlobalData::GetOne();
    // Tested after GetOne, whose start-up may already have filled s_instance; an earlier test
    // could lead to a second poster.
    if (root && !s_instance) {
        s_instance = GlobalData::CreateBindingGameObject<MainThreadEventPoster>("MainThreadEventPoster",
                                                                                root->transform());
        if (s_instance) {
            std::lock_guard lock(lockObj);
            mainThreadId = std::this_thread::get_id();
        }
    }
    return s_instance.get();
}

void MainThreadEventPoster::PostEvent(Action action) {
    std::lock_guard lock(lockObj);
    events.push_back(std::move(action));
}

std::any MainThreadEventPoster::PostEventReturn(ReturnFunc func) {
    std::unique_lock lock(lockObj);
    if (!mainThreadId) {
        lock.unlock();
        // Nothing would ever run a queued call: the caller would wait for ever.
        engine::Debug::LogError(
            "MainThreadEventPoster: no poster, so the main thread is unknown; the call is not run "
            "and its caller gets no result (create the framework root first)");
        return {};
    }
    // Waiting here on the main thread would block the very Update that has to run the call, so it
    // runs directly. The lock is released first because the function may post work itself and the
    // mutex is not recursive.
    if (*mainThreadId == std::this_thread::get_id()) {
        lock.unlock();
        return RunCall(func);
    }
    const std::uint64_t ticket = ++lastTicket;
    returnEvents.push_back({ticket, std::move(func)});
    // The lock is free during each sleep so that Update can take the call and store its result. A
    // queued call therefore takes at least one 50 ms interval, and the main thread must not block
    // on a thread waiting here, or neither would go on.
    for (;;) {
        lock.unlock();
        std::this_thread::sleep_for(kPollInterval);
        lock.lock();
        if (const auto found = keyValues.find(ticket); found != keyValues.end()) {
            std::any result = std::move(found->second);
            keyValues.erase(found);
            return result;
        }
    }
}

// A call leaves the queue before it runs, so the one being executed is not counted although its
// caller still waits.
std::size_t MainThreadEventPoster::WaitingCallCount() {
    std::lock_guard lock(lockObj);
    return returnEvents.size();
}

void MainThreadEventPoster::Update() {
    std::optional<ReturnEvent> call;
    std::optional<Action> action;
    {
        // Only the removal from the queue happens under the lock; posted code runs after it, so it
        // can post again without deadlock.
        std::lock_guard lock(lockObj);
        if (!returnEvents.empty()) {
            call = std::move(returnEvents.front());
            returnEvents.pop_front();
        }
    }
    if (call) {
        std::any result = RunCall(call->func);
        std::lock_guard lock(lockObj);
        keyValues.insert_or_assign(call->ticket, std::move(result));
    }
    {
        // The action queue is read after the call has run, so an action posted by that call can
        // still run in this frame if none is ahead of it.
        std::lock_guard lock(lockObj);
        if (!events.empty()) {
            action = std::move(events.front());
            events.pop_front();
        }
    }
    // An empty function is dropped without an error, since calling it would throw.
    if (action && *action) RunAction(*action);
}

void MainThreadEventPoster::OnDestroy() {
    // Dropped outside the lock: what the posted code holds may post again when it goes.
    std::deque<ReturnEvent> droppedCalls;
    std::deque<Action> droppedActions;
    {
        // Emptying the queues, answering the tickets and resetting the thread id form one locked
        // step. PostEventReturn checks the id and queues under the same lock, so no call can slip
        // in afterwards and wait unanswered.
        std::lock_guard lock(lockObj);
        droppedCalls.swap(returnEvents);
        droppedActions.swap(events);
        // Waiting threads resume with an empty result instead of waiting for ever.
        for (const ReturnEvent& call : droppedCalls)
            keyValues.insert_or_assign(call.ticket, std::any{});
        mainThreadId.reset();
    }
    if (!droppedCalls.empty() || !droppedActions.empty())
        engine::Debug::LogError("MainThreadEventPoster destroyed with " +
                                std::to_string(droppedCalls.size()) + " calls-with-result and " +
                                std::to_string(droppedActions.size()) +
                                " actions not run; the waiting callers get no result");
}

} // namespace Nubo
