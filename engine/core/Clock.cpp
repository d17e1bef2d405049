/*
 * Measures real time in seconds since the clock was constructed, on a steady clock that never runs
 * backwards.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace engine {

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void RealClock::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace engine
