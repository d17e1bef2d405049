#pragma once

namespace engine {

// Frame time of the running runtime. Inside FixedUpdate, deltaTime is the fixed step.
class Time {
  public:
    static float deltaTime();
    static float time(); // game time at the start of this frame
    static float realtimeSinceStartup();
    static int frameCount();
    static constexpr double fixedStep = 0.02;
    static constexpr float fixedDeltaTime() { return static_cast<float>(fixedStep); }
};

} // namespace engine
