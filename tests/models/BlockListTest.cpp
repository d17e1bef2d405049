#include "models/BlockList.h"

#include <gtest/gtest.h>

using app::BlockList;

TEST(BlockList, KeepsEveryElementInOrderAcrossBlocks) {
    // Blocks of four: the sizes around the block edges.
    for (const int count : {0, 1, 3, 4, 5, 8, 9, 33}) {
        BlockList<int, 2> list;
        for (int i = 0; i < count; ++i)
            list.push_back(i * 7);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(list.empty(), count == 0);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(list[static_cast<std::size_t>(i)], i * 7) << count << " " << i;
    }
}

TEST(BlockList, ElementsPastTheFirstBlockStayPutAndClearEmptiesIt) {
    BlockList<int, 2> list;
    for (int i = 0; i < 5; ++i)
        list.push_back(i);
    // The second block is made at full size: filling it and more moves nothing in it.
    const int* second = &list[4];
    for (int i = 0; i < 100; ++i)
        list.push_back(i);
    EXPECT_EQ(&list[4], second);
    list[4] = 50;
    EXPECT_EQ(*second, 50);

    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(9);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], 9);
}
