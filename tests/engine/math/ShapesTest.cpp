#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/Near.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, IntersectRay) {
    const Bounds box({0, 1, 0}, {2, 2, 2}); // from (-1, 0, -1) to (1, 2, 1)
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{0, 1, -5}, {0, 0, 1}, true, 4},           // straight at a face
        {{0, 1, -5}, {0, 0, 7}, true, 4},           // the ray normalises its direction
        {{-3, 4, 0}, {1, -1, 0}, true, 2.8284271f}, // onto the top edge at (-1, 2, 0)
        {{0, 1, 0}, {1, 0, 0}, true, 0},            // starting inside
        {{0, 1, 5}, {0, 0, 1}, false, 0},           // box behind the ray
        {{0, 3, -5}, {0, 0, 1}, false, 0},          // parallel, passing above
        {{2, 1, -5}, {0, 0.1f, 1}, false, 0},       // passing beside
    };
    for (const Case& c : cases) {
        float distance = -1;
        const bool hit = box.IntersectRay(Ray(c.origin, c.direction), distance);
        EXPECT_EQ(hit, c.hit) << "from " << c.origin.x << ", " << c.origin.y << ", " << c.origin.z;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(BoundsTest, GrowsAndContains) {
    Bounds b({1, 1, 1}, Vector3::zero());
    b.Encapsulate(Vector3(3, -1, 1));
    EXPECT_TRUE(Near(b.min(), {1, -1, 1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    b.Encapsulate(Bounds({0, 0, 5}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.min(), {-1, -1, 1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 6}));
    b.Expand(2);
    EXPECT_TRUE(Near(b.size(), {6, 4, 7}));
    EXPECT_TRUE(b.Contains(b.max())); // faces are inside
    EXPECT_FALSE(b.Contains(b.max() + Vector3(0, 0.01f, 0)));

    b.SetMinMax({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(Near(b.center, {1, 2, 3}));
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
}

TEST(PlaneTest, Raycast) {
    const Plane floor(Vector3::up(), Vector3(0, 1, 0));
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {{0, 3, 0}, {0, -1, 0}, true, 2},  {{0, 3, 0}, {1, -1, 0}, true, 2.8284271f},
        {{0, -1, 0}, {0, 1, 0}, true, 2},  // from below works too
        {{0, 3, 0}, {0, 1, 0}, false, -2}, // plane behind: the negative distance is given
        {{0, 3, 0}, {1, 0, 0}, false, 0},  // parallel
    };
    for (const Case& c : cases) {
        float enter = 99;
        EXPECT_EQ(floor.Raycast(Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
}

TEST(PlaneTest, FromThreePointsAndDistances) {
    // Left-handed: Cross(b - a, c - a) of forward then right points up.
    const Plane p({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_TRUE(Near(p.normal, Vector3::up()));
    EXPECT_NEAR(p.distance, -2, 1e-6f);
    EXPECT_NEAR(p.GetDistanceToPoint({5, 5, 5}), 3, 1e-6f);
    EXPECT_TRUE(p.GetSide({0, 3, 0}));
    EXPECT_FALSE(p.GetSide({0, 1, 0}));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane({4, -1, 7}), {4, 2, 7}));
}

TEST(RectTest, ContainsAndOverlaps) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r, Rect::MinMaxRect(10, 20, 40, 60));
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.position(), Vector2(10, 20));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30})); // the maximum edge belongs to the neighbour
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5))); // only an edge in common
}

} // namespace
} // namespace engine
