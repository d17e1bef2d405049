#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <vector>

using engine::LineVertex;
using engine::Vector3;

namespace {

// A camera at the origin looking along +z (near plane at z = 0.3) and a line one unit to its right,
// so each strip spreads along y and keeps the z of its segment's ends.
struct LineStrip : ::testing::Test {
    test::Harness harness;
    engine::Camera* camera = engine::SceneObject::Create("camera")->AddComponent<engine::Camera>();
    engine::LineRenderer* line = engine::SceneObject::Create("line")->AddComponent<engine::LineRenderer>();

    // The (z, u) of both ends of each drawn segment.
    std::vector<std::vector<float>> Ends() const {
        const std::vector<LineVertex> triangles = line->FacingTriangles(*camera);
        EXPECT_EQ(triangles.size() % 6, 0u);
        std::vector<std::vector<float>> ends;
        for (std::size_t i = 0; i + 5 < triangles.size(); i += 6) {
            const LineVertex& a = triangles[i];
            const LineVertex& b = triangles[i + 5];
            ends.push_back({a.position.z, a.uv.x, b.position.z, b.uv.x});
        }
        return ends;
    }
};

TEST_F(LineStrip, SegmentsAreCutAtTheNearPlaneWithTheirTextureRunKept) {
    const struct {
        const char* what;
        std::vector<float> zs;
        std::vector<std::vector<float>> ends;
    } cases[] = {
        {"in front", {5, 1}, {{5, 0, 1, 1}}},
        {"running behind the camera", {5, -5}, {{5, 0, 0.3f, 0.47f}}},
        {"coming from behind the camera", {-5, 5}, {{0.3f, 0.53f, 5, 1}}},
        {"wholly behind", {-1, -5}, {}},
        {"behind, then out in front", {-6, -2, 8}, {{0.3f, 6.3f / 14, 8, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<Vector3> points;
        for (const float z : c.zs)
            points.push_back({1, 0, z});
        line->SetPositions(points);
        const auto ends = Ends();
        ASSERT_EQ(ends.size(), c.ends.size()) << c.what;
        for (std::size_t s = 0; s < ends.size(); ++s)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(ends[s][k], c.ends[s][k], 1e-4f)
                    << c.what << ", segment " << s << ", value " << k;
    }
}

} // namespace
