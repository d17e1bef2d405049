#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace test {

// A fresh runtime on a manual clock with a fixed screen, a temporary data folder (removed
// afterwards) and the resource root. Frames are 1/30 s.
class Harness {
  public:
    static constexpr double kFrameTime = 1.0 / 30;
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Frame();
    // Runs frames until at least `seconds` of game time have passed.
    void Advance(double seconds);
    // Runs frames until the predicate holds or `limitSeconds` have passed; returns the predicate.
    bool RunUntil(const std::function<bool()>& predicate, double limitSeconds);
    // For waits on other threads and sockets, which game time does not move: runs frames, pausing a
    // millisecond between them, until the predicate holds or `realLimitSeconds` of real time have passed,
    // then `settleFrames` more so that a second delivery would show; returns the predicate.
    bool RunUntilReal(const std::function<bool()>& predicate, double realLimitSeconds = 5,
                      int settleFrames = 0);

    engine::Runtime& runtime() { return *runtime_; }
    engine::ManualClock& clock() { return clock_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    std::filesystem::path resourceRoot() const;

  private:
    engine::ManualClock clock_;
    std::filesystem::path dataFolder_;
    std::optional<engine::Runtime> runtime_;
};

} // namespace test
