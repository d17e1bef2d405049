/*
 * Converts between tick-based readings and 32-bit stamps in seconds. To a stamp, the origin is a
 * fixed 08:00 on 1970-01-01; from a stamp, it is the device's local reading of the epoch. The two
 * are inverse for whole seconds only where that local reading was 08:00.
 */
#include "session/DravelDateTime.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace app {

using Nubo::Utils::DateTime;

std::int32_t DravelDateTime::GetTime(DateTime time) {
    constexpr std::int64_t origin = DateTime::UnixEpochTicks + 8 * 3600 * DateTime::TicksPerSecond;
    const std::int64_t ticks = time.ticks - origin;
    // Division truncates towards zero: -1.5 s gives -1 and a rest of -0.5 s, which the correction
    // below turns into -2 and +0.5 s.
    std::int64_t seconds = ticks / DateTime::TicksPerSecond;
    std::int64_t rest = ticks % DateTime::TicksPerSecond;
    // Floor division, so that the rest lies in [0, one second).
    if (rest < 0) {
        --seconds;
        rest += DateTime::TicksPerSecond;
    }
    const std::int64_t half = DateTime::TicksPerSecond / 2;
    // A tie moves up only from an odd count: 2.5 s stays 2, 3.5 s becomes 4, and -1.5 s, held as
    // -2 and a half, stays -2.
    if (rest > half || (rest == half && seconds % 2 != 0)) ++seconds;
    // Tested after rounding, which can itself push the count past the 32-bit maximum.
    if (seconds < std::numeric_limits<std::int32_t>::min() ||
        seconds > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("DravelDateTime.GetTime: " + std::to_string(seconds) +
                                " seconds do not fit in a 32-bit time stamp");
    return static_cast<std::int32_t>(seconds);
}

DateTime DravelDateTime::GetTime(std::int32_t timeStamp) {
    const std::time_t epoch = 0;
    std::tm local{};
    localtime_r(&epoch, &local);
    // tm counts years from 1900 and months from 0.
    DateTime reading = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec);
    reading.ticks += static_cast<std::int64_t>(timeStamp) * DateTime::TicksPerSecond;
    return reading;
}

} // namespace app
