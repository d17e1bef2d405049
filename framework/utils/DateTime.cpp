/*
 * Converts between calendar fields and a single count of ticks, using std::chrono for the calendar
 * and the Unix epoch as the pivot. FromParts builds the ticks; Date and ToString take them apart
 * again by splitting the distance from 1970 into whole days and a rest. Now feeds the system's
 * local time through FromParts.
 */
#include "framework/utils/DateTime.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace Nubo::Utils {

using std::chrono::year_month_day;

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    const std::int64_t days = date.time_since_epoch().count();
    // The parts are summed without range checks, so an excess carries over: minute 90 means one
    // hour and 30 minutes.
    const std::int64_t seconds = (hour * 60 + minute) * 60 + second;
    return {UnixEpochTicks + days * TicksPerDay + seconds * TicksPerSecond +
            millisecond * TicksPerMillisecond};
}

std::chrono::year_month_day DateTime::Date() const {
    using namespace std::chrono;
    // Ticks before 1970 are negative: floor so a time of day never pulls the date back a day too far.
    const std::int64_t sinceEpoch = ticks - UnixEpochTicks;
    // One tick before 1970 gives quotient 0 and remainder -1, hence day -1, which is 1969-12-31.
    const std::int64_t days = sinceEpoch / TicksPerDay - (sinceEpoch % TicksPerDay < 0 ? 1 : 0);
    return year_month_day{sys_days{std::chrono::days{days}}};
}

std::string DateTime::ToString(std::string_view format) const {
    const year_month_day date = Date();
    const std::int64_t sinceEpoch = ticks - UnixEpochTicks;
    // The remainder is brought into 0 to TicksPerDay - 1: one tick before 1970 becomes the last
    // tick of its day, 86399 seconds, read as 23:59:59.
    const std::int64_t seconds = (sinceEpoch % TicksPerDay + TicksPerDay) % TicksPerDay / TicksPerSecond;
    const std::pair<std::string_view, std::int64_t> fields[] = {{"yyyy", static_cast<int>(date.year())},
                                                                {"MM", static_cast<unsigned>(date.month())},
                                                                {"dd", static_cast<unsigned>(date.day())},
                                                                {"HH", seconds / 3600},
                                                                {"mm", seconds / 60 % 60},
                                                                {"ss", seconds % 60}};
    std::string text;
    for (std::size_t at = 0; at < format.size();) {
        bool matched = false;
        for (const auto& [field, value] : fields) {
            // Matching is case-sensitive, so MM is the month and mm the minute; a lone M matches
            // nothing and is copied.
            if (format.substr(at, field.size()) != field) continue;
            std::string digits = std::to_string(value);
            text.append(field.size() > digits.size() ? field.size() - digits.size() : 0, '0') += digits;
            at += field.size();
            matched = true;
            break;
        }
        if (!matched) text += format[at++];
    }
    return text;
}

DateTime DateTime::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // localtime_r counts years from 1900 and months from 0. The nanoseconds are added as ticks
    // afterwards, since FromParts goes no finer than milliseconds.
    DateTime reading = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec);
    reading.ticks += now.tv_nsec / 100;
    return reading;
}

} // namespace Nubo::Utils
