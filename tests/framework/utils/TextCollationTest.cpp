#include "framework/utils/TextCollation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(TextCollation, SortsBackgroundKeysAsTheCultureAwareComparisonDoes) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{"wall-2", "camera-1", "floor-3"}, {"camera-1", "floor-3", "wall-2"}},
        // Byte order would put the capital first.
        {{"camera-1", "Curtain-2"}, {"camera-1", "Curtain-2"}},
        {{"Wall-1", "wall-1"}, {"wall-1", "Wall-1"}},
        // The hyphen is passed over: "wall2" comes before "wallb".
        {{"wall-b", "wall-2"}, {"wall-2", "wall-b"}},
        {{"walla", "wall-a"}, {"walla", "wall-a"}},
        // No numeric order: "10" before "2", as in a plain comparison.
        {{"camera-2", "camera-10"}, {"camera-10", "camera-2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> keys = c.keys;
        std::sort(keys.begin(), keys.end(), Nubo::CultureLess);
        EXPECT_EQ(keys, c.sorted) << c.keys.front();
        EXPECT_FALSE(Nubo::CultureLess(c.sorted.front(), c.sorted.front()));
    }
}
