#pragma once

#include <cstdint>

namespace Nubo {

// A small linear congruential generator whose state can be read and set, so that a sequence can be
// repeated or resumed. The outputs are those of the C standard's example generator with the same seed.
class NuboRand {
  public:
    static constexpr std::uint64_t a = 1103515245;
    static constexpr std::uint64_t b = 12345;
    static constexpr std::uint64_t s = 65536;
    static constexpr std::uint64_t k = 32768;

    // The seed is sign-extended: -1 gives a state of all ones.
    explicit NuboRand(std::int32_t seed);

    // Advances the state; 0 to 32767.
    std::uint32_t GetRand();
    // Advances the state; the output modulo |maxnum|, or the output itself for maxnum 0.
    std::int32_t Rand(std::int32_t maxnum);

    std::uint64_t Getpoint() const { return next; }
    std::int32_t SetPoint(std::uint64_t point);

  private:
    std::uint64_t next;
};

} // namespace Nubo
