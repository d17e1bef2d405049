#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Nubo::Utils {

// A wall-clock reading with no zone attached: 100-nanosecond ticks since 0001-01-01 00:00:00.
struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;     // 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;

    // A date of the proleptic Gregorian calendar, year 1 to 9999.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    // The device's local time now.
    static DateTime Now();

    // The calendar date of the reading.
    std::chrono::year_month_day Date() const;
    // The reading in a pattern of the fields yyyy, MM, dd, HH, mm and ss (zero-padded); other
    // characters are copied.
    std::string ToString(std::string_view format) const;

    auto operator<=>(const DateTime&) const = default;
};

} // namespace Nubo::Utils
