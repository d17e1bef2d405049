#include "engine/tween/Tween.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

float Ease::OutBack(float t) {
    constexpr float overshoot = 1.70158f;
    const float u = t - 1;
    return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
}

namespace {

// Starts moving in the frame after the call, as the frame in which it was asked has already been timed.
Routine MoveY(Ref<Transform> target, float to, float seconds, EaseFunction ease) {
    const float from = target->localPosition.y;
    for (float elapsed = 0;;) {
        co_await NextFrame{};
        if (!target) co_return;
        elapsed += Time::deltaTime();
        const float t = seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f;
        target->localPosition.y = t < 1 ? from + (to - from) * ease(t) : to;
        if (t >= 1) co_return;
    }
}

} // namespace

RoutineHandle Tween::LocalMoveY(Component& host, Ref<Transform> target, float to, float seconds,
                                EaseFunction ease) {
    if (!target) return 0;
    return host.StartRoutine(MoveY(std::move(target), to, seconds, ease));
}

} // namespace engine
