#!/usr/bin/env python3
"""Golden values for Quaternion::Euler and eulerAngles, worked out with rotation matrices.

Frame: left-handed, y up, x right, z forward; a positive turn about an axis follows the usual
matrix form, so a positive turn about y takes +z towards +x and a positive turn about x takes
+z towards -y. Euler(x, y, z) is the matrix Ry * Rx * Rz (z applied first).

Reading angles back: x from the y-row of the forward axis, in [-90, 90]; at x = +-90 only y - z
(x = 90) or y + z (x = -90) is defined, so it all goes to y and z is 0. Every angle is then
wrapped into [0, 360).

Prints the C++ table rows used in EulerGoldenTest.cpp.
"""
import math

CASES = [
    (0, 0, 0), (30, 0, 0), (0, 45, 0), (0, 0, 60), (10, 90, 30), (350, 10, 20),
    (45, 135, 225), (-30, 400, -10), (120, 0, 0), (89, 10, 20), (300, 270, 90),
    # straight down (x = 90) and straight up (x = 270 or -90)
    (90, 0, 0), (90, 30, 0), (90, 30, 20), (90, 0, 45), (90, 180, 90),
    (270, 0, 0), (270, 30, 20), (270, 200, 300), (-90, 10, 10),
]


def rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)] for r in range(3)]


def quaternion(m):
    """(x, y, z, w) with w >= 0, from the largest component for accuracy."""
    t = m[0][0] + m[1][1] + m[2][2]
    candidates = [
        (1 + t, 'w'), (1 + m[0][0] - m[1][1] - m[2][2], 'x'),
        (1 - m[0][0] + m[1][1] - m[2][2], 'y'), (1 - m[0][0] - m[1][1] + m[2][2], 'z'),
    ]
    big, which = max(candidates)
    s = math.sqrt(big) * 2
    if which == 'w':
        q = ((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, s / 4)
    elif which == 'x':
        q = (s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s)
    elif which == 'y':
        q = ((m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s)
    else:
        q = ((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[1][0] - m[0][1]) / s)
    return q if q[3] >= 0 else tuple(-v for v in q)


def wrap(rad):
    d = math.degrees(rad) % 360.0
    return 0.0 if abs(d - 360.0) < 1e-9 or abs(d) < 1e-9 else d


def euler_back(m):
    sx = -m[1][2]
    cx = math.hypot(m[1][0], m[1][1])
    x = math.atan2(sx, cx)
    if cx > 1e-9:
        y, z = math.atan2(m[0][2], m[2][2]), math.atan2(m[1][0], m[1][1])
    elif sx > 0:
        y, z = math.atan2(m[0][1], m[0][0]), 0.0
    else:
        y, z = math.atan2(-m[0][1], m[0][0]), 0.0
    return wrap(x), wrap(y), wrap(z)


def fmt(v):
    return f"{v:.7f}f"


for x, y, z in CASES:
    m = mul(ry(math.radians(y)), mul(rx(math.radians(x)), rz(math.radians(z))))
    q = quaternion(m)
    e = euler_back(m)
    print("    {{%s, %s, %s}, {%s}, {%s}}," % (
        fmt(x), fmt(y), fmt(z), ", ".join(fmt(v) for v in q), ", ".join(fmt(v) for v in e)))
