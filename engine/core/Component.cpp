/*
 * Forwards a component's requests to the current runtime, which runs its routines and reacts to
 * changes of the enabled flag. Delayed calls are routines too, started with a mark that sets them
 * apart from ordinary ones.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The callable is taken by value so that it lives in the coroutine's frame until the wait is over.
Routine DelayedCall(std::function<void()> call, double seconds) {
    co_await Seconds{seconds};
    call();
}

} // namespace

Transform* Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime::Current().Refresh(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(*this, std::move(routine), false);
}

void Component::StopRoutine(RoutineHandle routine) {
    Runtime::Current().StopRoutine(*this, routine);
}

RoutineHandle Component::Invoke(std::function<void()> call, double seconds) {
    return Runtime::Current().StartRoutine(*this, DelayedCall(std::move(call), seconds), true);
}

void Component::StopAllRoutines() {
    Runtime::Current().StopRoutines(*this, false);
}

void Component::CancelInvoke() {
    Runtime::Current().StopRoutines(*this, true);
}

} // namespace engine
