#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Lines go to stderr unless a sink is installed (tests capture them).
class Debug {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // Returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

} // namespace engine
