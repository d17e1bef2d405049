#pragma once

#include "framework/utils/DateTime.h"

#include <cstdint>

namespace app {

// Time stamps in whole seconds as the servers count them.
class DravelDateTime {
  public:
    // The seconds from 1970-01-01 08:00:00 to the reading, rounded half to even. Raises
    // std::out_of_range for a reading whose count does not fit in 32 bits.
    static std::int32_t GetTime(Nubo::Utils::DateTime time);
    // 1970-01-01 00:00:00 UTC in the device's local time, plus timeStamp seconds.
    static Nubo::Utils::DateTime GetTime(std::int32_t timeStamp);
};

} // namespace app
