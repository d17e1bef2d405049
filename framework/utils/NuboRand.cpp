/*
 * Steps a 64-bit state and returns bits 16 to 30 of it: seed 1 gives state 1103527590 and output
 * 16838.
 */
#include "framework/utils/NuboRand.h"

#include <cstdlib>

namespace Nubo {

NuboRand::NuboRand(std::int32_t seed) : next(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))) {}

std::uint32_t NuboRand::GetRand() {
    next = next * a + b; // wraps modulo 2^64
    return static_cast<std::uint32_t>(next / s % k);
}

std::int32_t NuboRand::Rand(std::int32_t maxnum) {
    // The output is never negative and the divisor is |maxnum|, so Rand(10) and Rand(-10) both
    // give 8 for an output of 16838.
    const auto output = static_cast<std::int64_t>(GetRand());
    // Widened first: |INT32_MIN| does not fit in 32 bits.
    return maxnum == 0 ? static_cast<std::int32_t>(output)
                       : static_cast<std::int32_t>(output % std::llabs(static_cast<std::int64_t>(maxnum)));
}

std::int32_t NuboRand::SetPoint(std::uint64_t point) {
    next = point;
    return 0;
}

} // namespace Nubo
