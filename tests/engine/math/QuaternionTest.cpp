/*
 * Checks rotations mostly by turning the axis vectors and seeing where they land. Where two
 * quaternions are compared with EXPECT_EQ, the type's own loose equality is used, which ignores
 * sign and very small angles; one test below pins down how loose it is. The remaining tests cover
 * inputs with no single answer, such as zero or opposite vectors.
 */
#include "engine/math/Quaternion.h"

#include "tests/engine/math/Near.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUpright) {
    // The last two directions are not of unit length, so the result must not depend on length.
    const Vector3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, -0.5f, 3}};
    for (Vector3 f : forwards) {
        const Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized())) << f.x << ", " << f.y << ", " << f.z;
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f); // no roll
        EXPECT_GT((q * Vector3::up()).y, 0.0f);
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    // With right as the up direction the view is rolled: -90 degrees about z takes up to right.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 0, -90));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    // A zero vector gives no direction to look in, so the result is no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking along up: any roll will do, but forward must still be met.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(QuaternionTest, FromToRotationIncludingOppositeVectors) {
    // The third and fourth pairs are opposite, where the cross product is zero and gives no axis,
    // so one has to be chosen. The last pair is equal and needs no turn. Lengths differ in some
    // pairs and must not matter.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 0, 1}},
                                {{0, 2, 0}, {1, 1, 0}},
                                {{0, 0, 1}, {0, 0, -3}},
                                {{1, 0, 0}, {-1, 0, 0}},
                                {{0, 1, 0}, {0, 1, 0}}};
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, AngleAxisRoundTripsAndMeasuresAngles) {
    // The axis is passed in with length √2 and comes back with length 1.
    const Quaternion q = Quaternion::AngleAxis(120, {1, 1, 0});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 120, 1e-3f);

    // No rotation has no axis of its own; right is returned with the angle 0.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, Vector3::right());

    EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity());
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    // pitch first takes up to forward, then yaw takes forward to right
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up(), Vector3::right()));
    EXPECT_EQ(yaw * pitch, Quaternion::Euler(90, 90, 0));
}

TEST(QuaternionTest, EqualityIsByDotProductAndIgnoresSign) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_EQ(Quaternion::Euler(0, 0.1f, 0), Quaternion::identity()); // dot 0.99999962
    // Half a degree gives a dot product of cos(0.25°), about 0.99999, which is already too far
    // from 1 to be equal.
    EXPECT_NE(Quaternion::Euler(0, 0.5f, 0), Quaternion::identity());
}

TEST(QuaternionTest, InterpolationIsClampedAndTakesTheShortArc) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // Factors outside 0 to 1 stop at the ends instead of turning further.
    for (auto lerp : {Quaternion::Slerp, Quaternion::Lerp}) {
        EXPECT_EQ(lerp(a, b, -1), a);
        EXPECT_EQ(lerp(a, b, 2), b);
    }
    // -b is the same rotation: still the 45 degree midpoint, not a long way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and negB is about -0.71; the negative sign is what tells that one of
    // them must be flipped first.
    EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));

    // The step is at most 30 of the 90 degrees between them. A step of 300 would overshoot and
    // stops at b.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 300), b);
}

TEST(QuaternionTest, NormalizedOfZeroIsIdentity) {
    // Zero has no length to divide by, so identity is returned. The second case has length 5,
    // giving 3 / 5 and 4 / 5.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    const Quaternion n = Quaternion(0, 0, 3, 4).normalized();
    EXPECT_FLOAT_EQ(n.z, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
}

} // namespace
} // namespace engine
