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

TEST(WallLineTest, SlopesZeroEdgesAndNoPoints) {
    const Wall_Line slanted({0, 0, 1}, {2, 0, 5});
    EXPECT_FLOAT_EQ(slanted.slope, 2);
    EXPECT_FLOAT_EQ(slanted.b, 1);
    EXPECT_EQ(Wall_Line({1, 0, 1}, {1, 0, 1}).Normal, Vector3::zero());
    EXPECT_TRUE(Wall_Line::Outline({}).empty());
}

} // namespace
} // namespace app
