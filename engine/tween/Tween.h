#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

// Easing curves over t in 0 .. 1, 0 at the start and 1 at the end.
namespace Ease {
// Overshoots past the end by about a tenth and settles back.
float OutBack(float t);
} // namespace Ease

using EaseFunction = float (*)(float);

// Value animations stepped once per frame by game time, run as routines of a host component so
// that they stop with it.
class Tween {
  public:
    // Moves the target's local y from where it stands to `to` in `seconds`; at the end it stands
    // exactly at `to`. Stops early when the target goes away.
    static RoutineHandle LocalMoveY(Component& host, Ref<Transform> target, float to, float seconds,
                                    EaseFunction ease);
};

} // namespace engine
