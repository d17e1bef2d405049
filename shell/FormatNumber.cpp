#include "shell/FormatNumber.h"

#include <charconv>

namespace app {

std::string FormatNumber(double value) {
    if (value == 0) return "0"; // also for -0, which readers of these texts do not expect
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

} // namespace app
