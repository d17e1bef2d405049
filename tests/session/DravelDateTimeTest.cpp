/*
 * Checks DravelDateTime::GetTime in both directions: a clock time becomes 32-bit seconds counted
 * from 08:00 on 1 January 1970, and a stamp becomes local time. The second direction depends on
 * the process's zone, so a scope object swaps TZ around those checks.
 */
#include "session/DravelDateTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using app::DravelDateTime;
using Nubo::Utils::DateTime;

TEST(DravelDateTimeTest, SecondsCountFromEightOClockOnNewYearsDay1970RoundingHalvesToEven) {
    const auto at = [](int hour, int minute, int second, int millisecond) {
        return DateTime::FromParts(1970, 1, 1, hour, minute, second, millisecond);
    };
    const struct {
        DateTime time;
        std::int32_t seconds;
    } cases[] = {
        {at(8, 1, 0, 0), 60},     {at(8, 0, 0, 500), 0},
        {at(8, 0, 1, 500), 2},    {at(8, 0, 2, 501), 3},
        {at(7, 59, 59, 500), 0},  {at(7, 59, 58, 500), -2},
        {at(0, 0, 0, 0), -28800}, {DateTime::FromParts(2024, 3, 5, 14, 7, 9), 1709618829},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DravelDateTime::GetTime(c.time), c.seconds) << c.time.ToString("yyyy-MM-dd HH:mm:ss");
    // The year 2100 lies past 2147483647 seconds, so it must throw rather than wrap.
    EXPECT_THROW(DravelDateTime::GetTime(DateTime::FromParts(2100, 1, 1)), std::out_of_range);
}

// Sets the process's time zone for the life of the object.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        // Copied into a string because setenv may invalidate the pointer; an unset variable stays
        // distinct from an empty one.
        if (const char* value = std::getenv("TZ")) previous = value;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> previous;
};

TEST(DravelDateTimeTest, StampsBecomeLocalTimesFromTheEpoch) {
    const struct {
        const char* zone;
        std::int32_t stamp;
        const char* local;
    } cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00"},
        {"CST-8", 60, "1970-01-01 08:01:00"},
        {"EST5", -1, "1969-12-31 18:59:59"},
    };
    for (const auto& c : cases) {
        // POSIX offsets count westwards, so CST-8 is eight hours ahead of UTC and stamp 60 reads
        // 08:01.
        const TimeZone zone(c.zone);
        EXPECT_EQ(DravelDateTime::GetTime(c.stamp).ToString("yyyy-MM-dd HH:mm:ss"), c.local) << c.zone;
    }
    const TimeZone beijing("CST-8");
    // The round trip closes in this zone because stamp 0 is 08:00 here, the other direction's
    // zero.
    EXPECT_EQ(DravelDateTime::GetTime(DravelDateTime::GetTime(1709618829)), 1709618829);
}

} // namespace
