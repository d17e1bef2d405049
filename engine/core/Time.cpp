/*
 * Narrows values kept by the current Runtime to the types callers use.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::deltaTime() {
    return static_cast<float>(Runtime::Current().deltaTime_);
}
float Time::time() {
    return static_cast<float>(Runtime::Current().time_);
}
int Time::frameCount() {
    return static_cast<int>(Runtime::Current().frameCount_);
}

float Time::realtimeSinceStartup() {
    const Runtime& runtime = Runtime::Current();
    // Reads the clock at the call, so two calls within one frame can differ.
    return static_cast<float>(runtime.clock_.Now() - runtime.startTime_);
}

} // namespace engine
