#pragma once

#include "engine/core/Debug.h"
#include "framework/GlobalData.h"
#include "tests/support/Harness.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace threading_test {

// How long a test waits for other threads before it gives up; never reached when things work.
inline constexpr auto kPatience = std::chrono::seconds(20);

// Waits in real time, without frames, until the predicate holds or patience runs out.
inline bool WaitFor(const std::function<bool()>& predicate) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// A runtime with the framework root, capturing the log from every thread.
class ThreadingTest : public testing::Test {
  protected:
    void SetUp() override {
        previousSink = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(level, std::string(line));
        });
    }
    void TearDown() override { engine::Debug::SetSink(previousSink); }

    // Runs frames until the predicate holds or patience runs out (in real time: other threads
    // take part).
    bool FramesUntil(const std::function<bool()>& predicate) {
        return harness.RunUntilReal(predicate, std::chrono::duration<double>(kPatience).count());
    }

    bool Logged(engine::LogLevel level, const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const auto& [lineLevel, line] : log)
            if (lineLevel == level && line.find(part) != std::string::npos) return true;
        return false;
    }

    test::Harness harness;
    engine::Debug::Sink previousSink;
    std::mutex logMutex;
    std::vector<std::pair<engine::LogLevel, std::string>> log;
};

} // namespace threading_test
