/*
 * Checks the scalar helpers, vectors and colours against literal inputs and results worked out by
 * hand. The tests share no state and can run in any order. Computed components are mostly compared
 * with a tolerance, through Near or the float macros. Where EXPECT_EQ is used on vectors it goes
 * through their own operator==, which the last test shows to be approximate too.
 */
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/Near.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

TEST(MathfTest, LerpsClampT) {
    struct Case {
        float t, expected;
    };
    // t outside 0 to 1 must land on an end, so -1 gives 2 and 3 gives 6. Inside, 0.25 gives 2 + 4
    // * 0.25 = 3.
    for (const Case c : {Case{-1, 2}, Case{0, 2}, Case{0.25f, 3}, Case{1, 6}, Case{3, 6}}) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, c.t), c.expected) << c.t;
        EXPECT_TRUE(Near(Vector3::Lerp({2, 0, -2}, {6, 0, -6}, c.t), {c.expected, 0, -c.expected}));
        EXPECT_FLOAT_EQ(Vector2::Lerp({2, 0}, {6, 0}, c.t).x, c.expected);
        // The colour runs from 0.2 to 0.6, a tenth of the scalar range, hence expected / 10.
        EXPECT_FLOAT_EQ(Color::Lerp({0.2f, 0, 0, 0}, {0.6f, 0, 0, 1}, c.t).r, c.expected / 10);
    }
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, 2), 10);
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {1, 2, 3}, -1), {-1, -2, -3}));
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 9), 1);
    // Equal ends leave no range to divide by; the answer is 0, not infinity or NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
}

TEST(MathfTest, ClampTakesTheTypeOfTheValue) {
    EXPECT_EQ(Mathf::Clamp(130, 0, 100), 100);
    EXPECT_EQ(Mathf::Clamp(-4, 0, 100), 0);
    // The bounds are ints here. Were their type used, 0.5 would be cut to 0.
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
}

// A half goes to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
TEST(MathfTest, RoundingHalvesToEvenAndSaturates) {
    struct Case {
        float v;
        int round, floor, ceil;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2}, {2.5f, 2, 2, 3},     {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1}, {2.4f, 2, 2, 3}, {-2.6f, -3, -3, -2}, {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil) << c.v;
    }
    // Casting a float beyond the range of int is undefined in C++, so such values must stop at the
    // nearest limit and NaN must become 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, AnglesWrap) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    // Floats near 360 lie about 0.00003 apart, so 360 - 0.000001 rounds to 360 itself.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360), 360); // rounding must not reach the length
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // The plain difference is 340; the shorter way round is -20. An exact half turn, below, comes
    // out positive.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 10), 5);
    EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
}

TEST(VectorTest, LeftHandedCrossAndSignedAngles) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // A positive turn about up takes forward to right.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45);
    EXPECT_FLOAT_EQ(Vector2::Angle({0, 2}, {-3, 0}), 90);
    // A zero vector has no direction, and the angle is then 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
}

TEST(VectorTest, ZeroStaysZeroAndLengthsClamp) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    EXPECT_TRUE(Near(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
    // The length is 5, so each component is scaled by 2 / 5: 3 becomes 1.2 and 4 becomes 1.6.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 2), {0, 1.2f, 1.6f}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 3, 4}, 9), {0, 3, 4}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), {0, 0, 10}));
}

TEST(VectorTest, Projections) {
    // The axis need not have unit length: 15 / 25 * 5 = 3.
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::Min({1, 5, -2}, {3, 0, -1}), {1, 0, -2}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, -2}, {3, 0, -1}), {3, 5, -1}));
}

TEST(VectorTest, EqualityIsApproximateAndConversionsDropOrAddZ) {
    // The tolerance lies between these two cases: a difference of about 0.000001 is equal, 0.0001
    // is not.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    const Vector3 v = Vector2(1, 2);
    EXPECT_EQ(v, Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    Vector3 w(1, 2, 3);
    w[2] = 7;
    EXPECT_EQ(w.z, 7);
}

} // namespace
} // namespace engine
