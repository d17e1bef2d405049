#include "editing/Wall_Line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::Vector3;

TEST(WallLineTest, ASquareOutlinesInwards) {
    const std::vector<Wall_Line> lines = Wall_Line::Outline({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    ASSERT_EQ(lines.size(), 4u);
    const Vector3 normals[] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((lines[i].Normal - normals[i]).magnitude(), 0, 1e-6f);
        EXPECT_EQ(lines[i].anotherPointer, lines[(i + 1) % 4].anyPointer);
    }
    // z = 0 x + 0 along the first edge; x = 1 along the second.
    EXPECT_TRUE(lines[0].Has_Slope);
    EXPECT_EQ(lines[0].slope, 0);
    EXPECT_EQ(lines[0].b, 0);
    EXPECT_FALSE(lines[1].Has_Slope);
    EXPECT_EQ(lines[1].b, 1);
}

TEST(WallLineTest, AnLShapedRoomOutlinesInwardsAndItsInnerCornerCutsTheRoom) {
    // (x, z): (0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2); the inner corner at (1, 1).
    const std::vector<Wall_Line> lines =
        Wall_Line::Outline({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}});
    ASSERT_EQ(lines.size(), 6u);
    const Vector3 normals[] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR((lines[i].Normal - normals[i]).magnitude(), 0, 1e-6f);
    }
    const auto insideAll = [&](Vector3 point) {
        for (const Wall_Line& line : lines)
            if (!line.Inside(point)) return false;
        return true;
    };
    EXPECT_TRUE(insideAll({0.5f, 0, 0.5f}));
    EXPECT_TRUE(insideAll({0, 0, 0})); // on the outline counts as inside
    // In the room's arm beyond the inner corner, yet outside the infinite line of edge 3 (x = 1).
    EXPECT_TRUE(lines[0].Inside({1.5f, 0, 0.5f}) && lines[1].Inside({1.5f, 0, 0.5f}));
    EXPECT_FALSE(lines[3].Inside({1.5f, 0, 0.5f}));
    EXPECT_FALSE(insideAll({1.5f, 0, 1.5f})); // the notch
    EXPECT_FALSE(insideAll({-0.1f, 0, 1}));
}

TEST(WallLineTest, SlopesZeroEdgesAndNoPoints) {
    const Wall_Line slanted({0, 0, 1}, {2, 0, 5});
    EXPECT_FLOAT_EQ(slanted.slope, 2);
    EXPECT_FLOAT_EQ(slanted.b, 1);
    const Wall_Line zero({1, 0, 1}, {1, 0, 1});
    EXPECT_EQ(zero.Normal, Vector3::zero());
    for (const Vector3 point : {Vector3{-5, 0, -5}, Vector3{1, 0, 1}, Vector3{9, 3, 0}})
        EXPECT_TRUE(zero.Inside(point)); // never outside
    EXPECT_TRUE(Wall_Line::Outline({}).empty());
}

} // namespace
} // namespace app
