/*
 * Checks the 4x4 matrix against results worked out by hand or built from vectors and quaternions.
 * The transform tests share one position, rotation and scale and compare the combined matrix, its
 * inverse and its separate factors. The projection tests send points on the edges of the view
 * through the matrix and expect the edges of clip space, where depth runs from -1 to 1.
 */
#include "engine/math/Matrix4x4.h"

#include "tests/engine/math/Near.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace engine {
namespace {

// Elements are stored column by column, so a failure names the row as i % 4 and the column as i /
// 4.
void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i % 4 << ", " << i / 4;
}

// The scale differs on each axis, so applying it after the rotation would give another result.
const Vector3 kPosition(1, -2, 3), kScale(2, 0.5f, 4);
const Quaternion kRotation = Quaternion::Euler(30, 60, 10);

TEST(Matrix4x4Test, TRSScalesThenRotatesThenTranslates) {
    const Matrix4x4 m = Matrix4x4::TRS(kPosition, kRotation, kScale);
    const Vector3 p(0.5f, 1, -1);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), kPosition + kRotation * Vector3::Scale(kScale, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    // A direction is scaled and rotated but not moved.
    EXPECT_TRUE(Near(m.MultiplyVector(p), kRotation * Vector3::Scale(kScale, p)));
    ExpectNearMatrix(m, Matrix4x4::Translate(kPosition) * Matrix4x4::Rotate(kRotation) *
                            Matrix4x4::Scale(kScale));
    // Column 3 holds the position; element (row, col) sits at m[col * 4 + row].
    EXPECT_EQ(m.GetColumn(3), Vector4(1, -2, 3, 1));
    EXPECT_EQ(m(1, 3), m.m[13]);
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
}

TEST(Matrix4x4Test, InverseUndoesTRS) {
    const Matrix4x4 m = Matrix4x4::TRS(kPosition, kRotation, kScale);
    const Matrix4x4 inv = m.inverse();
    ExpectNearMatrix(m * inv, Matrix4x4::identity());
    ExpectNearMatrix(inv * m, Matrix4x4::identity());
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6}, 1e-4f));
    // The inverse takes the factors in reverse order, each undone: the scale 2, 0.5, 4 becomes
    // 0.5, 2, 0.25.
    ExpectNearMatrix(inv, Matrix4x4::Scale({0.5f, 2, 0.25f}) *
                              Matrix4x4::Rotate(Quaternion::Inverse(kRotation)) *
                              Matrix4x4::Translate(-kPosition));
}

TEST(Matrix4x4Test, SingularInverseIsZero) {
    // A scale of 0 on y flattens space and cannot be undone; the answer is the zero matrix, not an
    // exception.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Test, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m;
    // Sixteen different values, so any element in the wrong place shows.
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Matrix4x4 t = m.transpose();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(t(row, col), m(col, row));
    EXPECT_EQ(t.GetRow(2), m.GetColumn(2));
}

TEST(Matrix4x4Test, PerspectiveMapsTheClipPlanesAndDivides) {
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 0.5f, 10);
    EXPECT_NEAR(p(1, 1), 1, 1e-6f); // field of view = 2 atan(1 / P[1][1])
    // Half of 90 degrees has a tangent of 1, and the aspect of 2 halves it for x.
    EXPECT_NEAR(p(0, 0), 0.5f, 1e-6f);
    // The camera looks along negative z, so the near plane lies at z = -0.5.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -0.5f}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -10}), {0, 0, 1}, 1e-5f));
    // The divide by distance: a point at 45 degrees up lands on the top edge at any depth.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 3, -3}), {0, 1, p.MultiplyPoint({0, 0, -3}).z}));
}

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoClipSpace) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // The near distance of 1 is the plane z = -1, which maps to depth -1; the corner's x and y map
    // to 1 and -1.
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, -1}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -11}), {0, 0, 1}));
}

TEST(Matrix4x4Test, IndexOutOfRangeThrows) {
    Matrix4x4 m;
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
    EXPECT_THROW(Vector3()[3], std::out_of_range);
}

} // namespace
} // namespace engine
