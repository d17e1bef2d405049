/*
 * Compares vectors and colours component by component and, on failure, prints both values in full.
 * The overloads unpack their type and hand the components to one shared function.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace engine {

// Component-wise closeness with a readable failure.
inline ::testing::AssertionResult NearComponents(std::initializer_list<float> actual,
                                                 std::initializer_list<float> expected, float tolerance) {
    // The text starts with the bracket, so a length above 1 means a value is already there and a
    // comma is needed.
    const auto text = [](std::initializer_list<float> values) {
        std::string out = "(";
        for (const float value : values)
            out += (out.size() > 1 ? ", " : "") + std::to_string(value);
        return out + ")";
    };
    // The test is written as "not within tolerance" so that NaN, which fails every comparison,
    // counts as a difference. The expected list must be at least as long as the actual one.
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!(std::abs(actual.begin()[i] - expected.begin()[i]) <= tolerance))
            return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    return NearComponents({actual.x, actual.y, actual.z}, {expected.x, expected.y, expected.z}, tolerance);
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
    return NearComponents({actual.x, actual.y}, {expected.x, expected.y}, tolerance);
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1e-5f) {
    return NearComponents({actual.r, actual.g, actual.b, actual.a},
                          {expected.r, expected.g, expected.b, expected.a}, tolerance);
}

} // namespace engine
