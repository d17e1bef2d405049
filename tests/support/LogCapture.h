#pragma once

#include "engine/core/Debug.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// Collects the engine log while it lives, then puts the previous sink back. Lines may come from any
// thread; read them once those threads are done.
class LogCapture {
  public:
    LogCapture()
        : previous_(engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
              const std::lock_guard lock(mutex_);
              lines.emplace_back(line);
              if (level == engine::LogLevel::Error) errors.emplace_back(line);
          })) {}
    ~LogCapture() { engine::Debug::SetSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether a line holds the part.
    bool contains(std::string_view part) const {
        const std::lock_guard lock(mutex_);
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;  // every line, in the order written
    std::vector<std::string> errors; // the error lines among them

  private:
    mutable std::mutex mutex_;
    engine::Debug::Sink previous_;
};

} // namespace test
