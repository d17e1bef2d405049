// The frame loop's own cost: idle components, and components with an Update each.
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Four separate types, none overriding Update, so that an object can carry four different
// components that have nothing to do.
struct Idle : engine::Component {};
struct Idle2 : engine::Component {};
struct Idle3 : engine::Component {};
struct Idle4 : engine::Component {};

// Counted by every Update call; main reads it at the end to know that the updates really ran.
long long updates = 0;
struct Counting : engine::Component {
    void Update() override { ++updates; }
};

// The mean frame time over a few hundred frames, best of three, in milliseconds.
template <class... Components> double FrameTime(int objects) {
    engine::ManualClock clock;
    engine::Runtime runtime(clock);
    for (int i = 0; i < objects; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("object");
        (object->AddComponent<Components>(), ...);
    }
    // One frame runs untimed, so work done only in the first frame after creation stays out of the
    // figures.
    runtime.Frame(1.0 / 30);
    constexpr int kFrames = 300;
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            runtime.Frame(1.0 / 30);
        // Each round is divided by its 300 frames, so 600 ms gives 2 ms per frame. Keeping the
        // smallest round drops those slowed by other load.
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                kFrames);
    }
    return best;
}

} // namespace

int main() {
    std::printf("frame loop:\n");
    std::printf("  2,000 objects of four idle components  %8.4f ms per frame (goal: nothing)\n",
                FrameTime<Idle, Idle2, Idle3, Idle4>(2000));
    std::printf("  10,000 objects with an Update each     %8.4f ms per frame (goal: under 1)\n",
                FrameTime<Counting>(10000));
    // Fails the run when no Update was called, since the second figure would then have measured
    // nothing.
    return updates > 0 ? 0 : 1;
}
