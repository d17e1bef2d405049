#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Column-major: element (row, col) is m[col * 4 + row]; points are columns, multiplied on the right.
struct Matrix4x4 {
    float m[16] = {};

    // Row and column 0 to 3; anything else throws std::out_of_range.
    float& operator()(int row, int col);
    float operator()(int row, int col) const;

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Projections into clip space from -1 to 1 on every axis, the view looking down -z.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Vector3 MultiplyPoint(Vector3 p) const; // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;

    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, Vector4 v);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
bool operator==(const Matrix4x4& a, const Matrix4x4& b); // exact

} // namespace engine
