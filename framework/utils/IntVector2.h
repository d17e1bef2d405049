/*
 * A pair of 32-bit integers with equality and a hash, so that it can be a key in the standard
 * unordered containers.
 */
#pragma once

#include <cstdint>
#include <functional>

namespace Nubo::Utils {

struct IntVector2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntVector2() = default;
    constexpr IntVector2(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    constexpr bool operator==(const IntVector2&) const = default;
};

} // namespace Nubo::Utils

template <> struct std::hash<Nubo::Utils::IntVector2> {
    std::size_t operator()(const Nubo::Utils::IntVector2& v) const noexcept {
        // Cast through uint32_t so that a negative y does not sign-extend over x: (1, -1) gives
        // 0x00000001FFFFFFFF.
        const auto bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                          static_cast<std::uint32_t>(v.y);
        return std::hash<std::uint64_t>{}(bits);
    }
};
