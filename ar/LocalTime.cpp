/*
 * Formats the system clock's local time into a 64-byte buffer; text that does not fit comes back
 * empty, since strftime then returns 0.
 */
#include "ar/LocalTime.h"

#include <chrono>
#include <ctime>

namespace app {

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

} // namespace app
