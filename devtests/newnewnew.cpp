/*
 * Solves for a floor or ceiling normal g = (X, y, Z) with y fixed at 1 or -1. Being perpendicular
 * to n1 gives X from Z, and the right angle between the two edges gives a quadratic in Z. A
 * near-zero gate value is answered first with a horizontal vector. When there are two roots, the
 * main camera's view of the corner decides between them. The base class's Solve hook leads
 * straight here.
 */
#include "devtests/newnewnew.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "shell/FormatNumber.h"

#include <cmath>

namespace app {
namespace {

// Catches both infinity and NaN, which overflow or division by a tiny coefficient can produce.
bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

engine::Vector3 NoNormal(const char* why) {
    engine::Debug::LogWarning(std::string("plane from points: ") + why + "; no normal");
    return {};
}

} // namespace

engine::Vector3 newnewnew::FindGroundNormal(engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 n3,
                                            engine::Vector2 vScreen_center, engine::Vector2 vScreen_Vertical,
                                            float depth) {
    // The inputs are not normalised here, so this gate and the later discriminant cut-off depend
    // on their length.
    const float gate = n1.z * n1.z * n2.y * n3.y + n1.x * n1.x * n2.x * n3.x + n1.z * n1.x * n1.x * n3.z +
                       n1.z * n3.x + n1.x * n2.z + n1.x * n1.x * n2.y * n3.y + n1.z * n1.z * n2.z * n3.z;
    if (gate > -0.01f && gate < 0.01f) {
        if (n1.x == 0)
            return {vScreen_center.x < static_cast<float>(engine::Screen::width() / 2) ? std::abs(n1.z)
                                                                                       : -std::abs(n1.z),
                    0, 0};
        if (n1.z == 0) return {0, 0, -std::abs(n1.x)};
        // The sign of x keeps the result perpendicular to n1 while z stays negative: n1 = (0.6, 0,
        // 0.8) gives (0.8, 0, -0.6), and n1 = (0.6, 0, -0.8) gives (-0.8, 0, -0.6).
        return {n1.x * n1.z > 0 ? std::abs(n1.z) : -std::abs(n1.z), 0, -std::abs(n1.x)};
    }

    const float ey = vScreen_Vertical.y - vScreen_center.y;
    if (ey == 0) return {};
    const bool floor = ey > 0;
    if (!floor) engine::Debug::Log("wuding");
    const float y = floor ? 1.0f : -1.0f;
    // Must come before x is used, since x divides by n1.x.
    if (n1.x == 0) return NoNormal("the vertical edge's plane has no x");
    // g . N1 = 0 with g = (X, y, Z).
    auto x = [&](float z) { return -(y * n1.y + n1.z * z) / n1.x; };

    const float x2 = n1.x * n1.x, z2 = n1.z * n1.z;
    // The quadratic is multiplied through by n1.x squared. A, B and C keep the values of an
    // earlier solve when the function returns above this point.
    A = x2 * (n2.x * n3.x + n2.y * n3.y) + z2 * (n2.y * n3.y + n2.z * n3.z) +
        n1.x * n1.z * (n2.x * n3.z + n2.z * n3.x);
    const float b = 2 * n1.y * n1.z * (n2.y * n3.y + n2.z * n3.z) +
                    n1.x * n1.z * (n2.x * n3.y + n2.y * n3.x) + n1.x * n1.y * (n2.x * n3.z + n2.z * n3.x) -
                    x2 * (n2.y * n3.z + n2.z * n3.y);
    // Only the linear term changes sign with y; A and C are the same for floor and ceiling.
    B = floor ? b : -b;
    C = x2 * (n2.x * n3.x + n2.z * n3.z) + n1.y * n1.y * (n2.y * n3.y + n2.z * n3.z) +
        n1.x * n1.y * (n2.x * n3.y + n2.y * n3.x);
    const float d = B * B - 4 * A * C;
    auto result = [](engine::Vector3 g) { return Finite(g) ? g : NoNormal("the normal is not finite"); };

    if (d < -0.001f) {
        engine::Debug::Log(floor ? "太小" + FormatNumber(d) : std::string("太小"));
        return {};
    }
    if (A == 0) return NoNormal("the quadratic has no square term");
    if (d < 0) {
        engine::Debug::Log(floor ? "还小" + FormatNumber(d) : std::string("还小"));
        // A slightly negative discriminant is taken as a double root at -B / (2A).
        const float z = B / (-2 * A);
        return result({x(z), y, z});
    }
    // For A = 1, B = -1 and C = -6, d is 25, z1 is 3 and z2r is -2.
    const float z1 = (std::sqrt(d) - B) / (2 * A);
    const float z2r = (std::sqrt(d) + B) / (-2 * A);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return NoNormal("no main camera");
    const engine::Vector3 q =
        camera->ScreenToWorldPoint({vScreen_center.x, vScreen_center.y, depth}).normalized();
    // Compares how closely q lines up with the vertical axis and with the first candidate; a tie
    // gives the upright normal.
    const float k1 = std::abs(q.y);
    const float k2 = std::abs(engine::Vector3::Dot(q, {x(z1), y, z1}));
    if (k1 == k2) return {0, y, 0};
    const bool down = k1 > k2;
    const float product = z1 * z2r;
    // Same sign for the choice: a ceiling seen looking up counts a zero product as same sign.
    const bool same = floor || down ? product > 0 : product >= 0;
    if (!floor) {
        engine::Debug::Log(down ? "低头" : "抬头");
        engine::Debug::Log(same ? "同号" : "异号");
    }
    // Roots of the same sign: the smaller when down, otherwise the larger. Opposite signs: a floor
    // takes the positive root when down and the negative one otherwise, a ceiling the negative one
    // either way. With roots 3 and -2, a floor seen down gets 3.
    float z;
    if (same)
        z = down ? std::min(z1, z2r) : std::max(z1, z2r);
    else if (floor)
        z = down ? (z1 > 0 ? z1 : z2r) : (z1 < 0 ? z1 : z2r);
    else
        z = z1 < 0 ? z1 : z2r;
    return result({x(z), y, z});
}

} // namespace app
