/*
 * Sends log lines to the installed sink or else to stderr, one at a time under a mutex that
 * SetSink also takes. The sink runs with that mutex held, so it must not log or call SetSink
 * itself.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex sinkMutex;
Debug::Sink sink;

void Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The length is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

} // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

Debug::Sink Debug::SetSink(Sink newSink) {
    std::lock_guard lock(sinkMutex);
    return std::exchange(sink, std::move(newSink));
}

} // namespace engine
