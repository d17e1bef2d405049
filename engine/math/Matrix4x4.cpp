/*
 * Builds, combines, inverts and applies 4x4 transforms. Translate and Scale are special cases of
 * TRS, which starts from Rotate and then works on its columns. Element access through operator()
 * is range checked, while the multiply methods and inverse read the array directly with
 * column-major offsets. Functions that return a matrix fill a fresh one, so the operands stay
 * intact while they are read.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

int Index(int row, int col) {
    // Row and column are checked separately because a bad pair can still give a valid offset: (4,
    // 0) would land on offset 4, which is element (0, 1).
    if (row < 0 || row > 3 || col < 0 || col > 3) throw std::out_of_range("Matrix4x4 index out of range");
    return col * 4 + row;
}

} // namespace

float& Matrix4x4::operator()(int row, int col) {
    return m[Index(row, col)];
}
float Matrix4x4::operator()(int row, int col) const {
    return m[Index(row, col)];
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    // Offsets 0, 5, 10 and 15 are the diagonal, 5 apart because each step moves one column and one
    // row.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns of the rotation equals multiplying by the scale matrix on the right, so
    // the scale acts along the object's own axes before they are turned.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.SetColumn(3, {position.x, position.y, position.z, 1});
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    return TRS(v, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The columns of a rotation matrix are the images of the three axes. The quaternion must have
    // unit length, as the product with a vector does not normalise it.
    const Vector3 xa = q * Vector3::right(), ya = q * Vector3::up(), za = q * Vector3::forward();
    Matrix4x4 r = identity();
    r.SetColumn(0, {xa.x, xa.y, xa.z, 0});
    r.SetColumn(1, {ya.x, ya.y, ya.z, 0});
    r.SetColumn(2, {za.x, za.y, za.z, 0});
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    return TRS(Vector3::zero(), Quaternion::identity(), v);
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // The field of view is vertical: f scales y directly, and x is also divided by the aspect
    // ratio. At 90 degrees f is 1.
    const float f = 1 / std::tan(fovDeg * Mathf::Deg2Rad / 2);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 these two terms are -2 and -3. A point at z = -1 gets -1 / 1 = -1,
    // and one at z = -3 gets 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the depth in front of the viewer, so the later divide shrinks distant
    // things. Element (3, 3) has to stay 0 for this.
    r(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    // Each axis is scaled to a length of 2, then shifted by column 3. For left 0 and right 4 the
    // scale is 0.5 and the shift -1, so x = 4 lands on 1.
    r(0, 0) = 2 / (right - left);
    r(1, 1) = 2 / (top - bottom);
    r(2, 2) = -2 / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    // The bottom row gives w. It is 1 for matrices from TRS, where the result matches
    // MultiplyPoint3x4; projections need the divide.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return v / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + Vector3(m[12], m[13], m[14]);
}

// Uses only the upper 3x3 part, so translation does not affect directions.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // 2x2 minors of the top two rows (s) and the bottom two rows (c).
    auto e = [this](int row, int col) { return m[col * 4 + row]; };
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in both s and c.
    const float s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1), s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    const float s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3), s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    const float s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3), s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    const float c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3), c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    const float c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2), c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    const float c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2), c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Each minor of the top rows is multiplied by the bottom minor of the other two columns, such
    // as s0 (columns 0 and 1) with c5 (columns 2 and 3).
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The test is for exactly 0, not for small values: a uniform scale of 0.001 has a determinant
    // of about 1e-9 and is still invertible.
    if (det == 0 || !std::isfinite(det)) return zero();
    const float k = 1 / det;
    Matrix4x4 r;
    // The inverse is the transposed cofactor matrix divided by the determinant. Result columns 0
    // and 1 use the c minors, columns 2 and 3 the s minors.
    r(0, 0) = (e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * k;
    r(0, 1) = (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * k;
    r(0, 2) = (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * k;
    r(0, 3) = (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * k;
    r(1, 0) = (-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * k;
    r(1, 1) = (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * k;
    r(1, 2) = (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * k;
    r(1, 3) = (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * k;
    r(2, 0) = (e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * k;
    r(2, 1) = (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * k;
    r(2, 2) = (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * k;
    r(2, 3) = (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * k;
    r(3, 0) = (-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * k;
    r(3, 1) = (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * k;
    r(3, 2) = (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * k;
    r(3, 3) = (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * k;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    (*this)(0, col) = v.x;
    (*this)(1, col) = v.y;
    (*this)(2, col) = v.z;
    (*this)(3, col) = v.w;
}

// The product applied to a point has the effect of b first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

// A matrix containing NaN is not equal even to itself, and rounding differences count, unlike with
// the vectors.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

} // namespace engine
