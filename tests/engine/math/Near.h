#pragma once

#include "engine/math/Vector3.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {

// Component-wise closeness with a readable failure.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
                   << ", " << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionSuccess();
}

} // namespace engine
