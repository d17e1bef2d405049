/*
 * Pins down the mapping between layer names and layer numbers, and the bit masks built from them.
 * Layers run from 0 to 31 so that each fits one bit of an int.
 */
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>
#include <string>

using engine::LayerMask;

TEST(LayerMask, NamesAndLayersMapBothWays) {
    for (const char* name : {"Default", "Floor", "Wall", "Ceiling", "Gizmo"}) {
        const int layer = LayerMask::NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        ASSERT_LT(layer, 32) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_NE(LayerMask::NameToLayer("Floor"), LayerMask::NameToLayer("Wall"));
    for (const char* unknown : {"", "floor", "Nothing"})
        EXPECT_EQ(LayerMask::NameToLayer(unknown), -1) << unknown;
    // 31 is a valid layer without a name, while the others lie outside the range; both kinds give
    // an empty name.
    for (const int layer : {-1, 31, 32, 1000})
        EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
}

TEST(LayerMask, MaskHasTheBitsOfTheNamedLayers) {
    const int floor = LayerMask::NameToLayer("Floor");
    const int wall = LayerMask::NameToLayer("Wall");
    EXPECT_EQ(LayerMask::GetMask("Floor", std::string("Wall")), (1 << floor) | (1 << wall));
    // An unknown name adds no bit; its -1 must never be used as a shift.
    EXPECT_EQ(LayerMask::GetMask("Wall", "Nothing"), 1 << wall);
    EXPECT_EQ(LayerMask::GetMask(), 0);

    const LayerMask mask = LayerMask::GetMask("Default");
    // Default is layer 0, so its mask is 1 << 0 = 1.
    EXPECT_EQ(static_cast<int>(mask), 1);
}
