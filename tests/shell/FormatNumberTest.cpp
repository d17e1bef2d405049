/*
 * Checks number formatting at seven significant digits: 123456.75 becomes "123456.8", negative
 * zero loses its sign, and exponents appear from 1e7 upwards and at 1e-5, while 0.0001 is still
 * written out.
 */
#include "shell/FormatNumber.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FormatNumber, WritesShortestFormWithSevenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {2.0, "2"},
        {-1.5, "-1.5"},
        {1000000.0, "1000000"},
        {1e7, "1e+07"},
        {123456.75, "123456.8"},
        {0.1f, "0.1"},
        {1234.5678, "1234.568"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {1.0 / 3, "0.3333333"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FormatNumber(value), expected) << expected;
}

} // namespace
} // namespace app
