#pragma once

#include <chrono>
#include <string>

namespace Nubo {

// The content-pack log: time-stamped lines appended to one file, from any thread.
class LogWriter {
  public:
    // Appends "MM/dd/yyyy HH:mm:ss   ===========::  " + content + "\r\n" in local time, creating
    // the file when missing; a failed write is logged as a warning.
    static void Write(const std::string& logPath, const std::string& content);
    static std::string Line(std::chrono::system_clock::time_point when, const std::string& content);
};

} // namespace Nubo
