/*
 * Works out a ground normal g from three plane normals. Solve scales the normals to unit length,
 * passes them to FindGroundNormal and turns a downward result upward. FindGroundNormal requires g
 * to be perpendicular to n1, and the cross products of g with n2 and n3 to be at right angles,
 * which leaves a quadratic in g's z. The zero vector stands for no result.
 */
#include "devtests/NewBehaviourScript1.h"

#include "devtests/DevText.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshFilter.h"
#include "shell/FormatNumber.h"
#include "shell/LoadingController.h"

#include <cmath>

namespace app {

void NewBehaviourScript1::Update() {
    if (const auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
        engine::Debug::Log(DevText(filter->sharedMesh->bounds().size()));
    CornerClicks::Update();
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
        if (LoadingController* loading = LoadingController::Instance())
            loading->SwitchScene("");
        else
            engine::Debug::LogError("plane from points: no loading controller to start the session again");
    }
}

engine::Vector3 NewBehaviourScript1::Solve(engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 n3,
                                           engine::Vector2, engine::Vector2, float) {
    // Unit length matters because the -0.001 cut-off on the discriminant is absolute, not relative
    // to the inputs.
    engine::Vector3 g = FindGroundNormal(n1.normalized(), n2.normalized(), n3.normalized());
    if (g.y < 0) g = g * -1;
    return g;
}

engine::Vector3 NewBehaviourScript1::FindGroundNormal(engine::Vector3 n1, engine::Vector3 n2,
                                                      engine::Vector3 n3) {
    auto none = [](const char* why) {
        engine::Debug::LogWarning(std::string("plane from points: ") + why + "; no normal");
        return engine::Vector3();
    };
    // First try g = (0, 1, z), for which the right angle gives a0*z*z - u*z + c0 = 0. For n2 = (1,
    // 0, 1) and n3 = (1, 0, -5), a0 = 1, u = 0 and c0 = -4, so z is -2 or 2.
    const float a0 = n2.x * n3.x + n2.y * n3.y;
    const float u = n2.y * n3.z + n2.z * n3.y;
    const float c0 = n2.x * n3.x + n2.z * n3.z;
    const float d0 = u * u - 4 * a0 * c0;
    if (d0 > 0) {
        if (a0 == 0) return none("the upright quadratic has no square term");
        const float z1 = (u - std::sqrt(d0)) / (2 * a0);
        const float z2 = (u + std::sqrt(d0)) / (2 * a0);
        engine::Debug::Log(FormatNumber(-n1.z * z1) + "  " + FormatNumber(-n1.z * z2));
        // This is g . n1 = 0 for g = (0, 1, z). The comparison is exact, so a near miss goes on to
        // the general form.
        if (n1.y == -n1.z * z1) return {0, 1, z1};
        if (n1.y == -n1.z * z2) return {0, 1, z2};
    }
    // Now g = (1, y, z), with y eliminated through g . n1 = 0 and everything multiplied by n1.y
    // squared, so the coefficients need no division.
    const float a = n1.y * n1.y * (n2.x * n3.x + n2.y * n3.y) + n1.z * n1.z * (n2.x * n3.x + n2.z * n3.z) +
                    n1.y * n1.z * (n2.y * n3.z + n2.z * n3.y);
    const float b = 2 * n1.x * n1.z * (n2.x * n3.x + n2.z * n3.z) +
                    n1.y * n1.z * (n2.x * n3.y + n2.y * n3.x) + n1.x * n1.y * (n2.y * n3.z + n2.z * n3.y) -
                    n1.y * n1.y * (n2.x * n3.z + n2.z * n3.x);
    const float c = n1.x * n1.x * (n2.x * n3.x + n2.z * n3.z) + n1.y * n1.y * (n2.y * n3.y + n2.z * n3.z) +
                    n1.x * n1.y * (n2.x * n3.y + n2.y * n3.x);
    float d = b * b - 4 * a * c;
    if (d < -0.001f) {
        engine::Debug::Log("fi太小");
        return {};
    }
    // A slightly negative discriminant counts as a double root; without the clamp sqrt would give
    // NaN.
    if (d < 0) d = 0;
    if (a == 0) return none("the quadratic has no square term");
    const float z1 = (std::sqrt(d) - b) / (2 * a);
    // A vertical edge's plane without y: the candidate stands upright.
    const float y1 = (n1.x + n1.z * z1) / (-n1.y);
    if (std::isinf(y1)) return {0, 1, 0};
    if (std::isnan(y1)) return none("the candidate is not finite");
    // The general candidates (1, Y1, Z1) and (1, Y2, Z2) are not chosen between: no normal.
    return {};
}

} // namespace app
