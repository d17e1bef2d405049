#include "framework/utils/DateTime.h"

#include <chrono>
#include <ctime>

namespace Nubo::Utils {

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    const std::int64_t days = date.time_since_epoch().count();
    const std::int64_t seconds = (hour * 60 + minute) * 60 + second;
    return {UnixEpochTicks + days * TicksPerDay + seconds * TicksPerSecond +
            millisecond * TicksPerMillisecond};
}

std::chrono::year_month_day DateTime::Date() const {
    using namespace std::chrono;
    // Ticks before 1970 are negative: floor so a time of day never pulls the date back a day too far.
    const std::int64_t sinceEpoch = ticks - UnixEpochTicks;
    const std::int64_t days = sinceEpoch / TicksPerDay - (sinceEpoch % TicksPerDay < 0 ? 1 : 0);
    return year_month_day{sys_days{std::chrono::days{days}}};
}

DateTime DateTime::Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    DateTime reading = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec);
    reading.ticks += now.tv_nsec / 100;
    return reading;
}

} // namespace Nubo::Utils
