/*
 * Formats a time-stamped line and appends it to a file, reporting a failed write as a warning.
 */
#include "framework/sync/LogWriter.h"

#include "engine/core/Debug.h"

#include <ctime>
#include <fstream>
#include <mutex>

namespace Nubo {

std::string LogWriter::Line(std::chrono::system_clock::time_point when, const std::string& content) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's struct; the shared one of localtime could be overwritten by
    // another thread.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(stamp) + "   ===========::  " + content + "\r\n";
}

void LogWriter::Write(const std::string& logPath, const std::string& content) {
    static std::mutex fileLock; // the sync thread and the main thread both write
    const std::string line = Line(std::chrono::system_clock::now(), content);
    std::lock_guard lock(fileLock);
    // Binary mode keeps the "\r\n" unchanged. Declared after the lock, the file closes before the
    // lock is released.
    std::ofstream out(logPath, std::ios::binary | std::ios::app);
    out << line;
    if (!out) engine::Debug::LogWarning("LogWriter: cannot append to " + logPath);
}

} // namespace Nubo
