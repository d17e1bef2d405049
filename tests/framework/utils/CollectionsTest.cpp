/*
 * Pins down the edge behaviour of a growable list, a read-only array view and an ordered
 * dictionary. The list keeps its elements in a shared vector whose size is the capacity, with a
 * separate count of used slots, and many checks turn on the difference between the two. Trimming
 * makes them equal, after which the buffer itself can be handed out as an array. The dictionary's
 * key and value views rest on such trimmed buffers, so they share storage until the next growth.
 */
#include "framework/utils/ImprovedList.h"
#include "framework/utils/NuboCollection.h"
#include "framework/utils/NuboDictionary.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Nubo::Utils {
namespace {

// Iteration stops at the count, so spare slots in the buffer never reach the result.
template <class T> std::vector<T> Items(const ImprovedList<T>& list) {
    std::vector<T> items;
    for (const T& item : list) {
        items.push_back(item);
    }
    return items;
}

// A list that has never stored anything has no buffer at all, which counts as capacity 0.
template <class T> int Capacity(const ImprovedList<T>& list) {
    return list.buffer ? static_cast<int>(list.buffer->size()) : 0;
}

TEST(ImprovedList, GrowsFrom32ByDoublingAndKeepsOrder) {
    ImprovedList<int> list;
    EXPECT_EQ(list.buffer, nullptr);
    list.Add(0);
    EXPECT_EQ(Capacity(list), 32);
    // Slots 0 to 31 fill the first buffer; the add of 32 is the one that doubles it.
    for (int i = 1; i < 33; ++i) {
        list.Add(i);
    }
    EXPECT_EQ(Capacity(list), 64);
    EXPECT_EQ(list.Count(), 33);
    for (int i = 0; i < 33; ++i) {
        ASSERT_EQ(list[i], i);
    }

    // After a trim to n the next growth gives max(2n, 32), then doubles.
    list.Trim();
    EXPECT_EQ(Capacity(list), 33);
    list.Add(33);
    EXPECT_EQ(Capacity(list), 66);

    ImprovedList<int> small;
    small.Add(1);
    small.Trim();
    small.Add(2);
    EXPECT_EQ(Capacity(small), 32);

    // Adding an element of its own full buffer survives the growth.
    ImprovedList<std::string> texts;
    for (int i = 0; i < 32; ++i) {
        texts.Add("t" + std::to_string(i));
    }
    // The buffer is full with 32 of 32 used, so this add reallocates while its argument still
    // refers into the old buffer.
    texts.Add(texts[5]);
    EXPECT_EQ(texts[32], "t5");
    // AddRange takes the whole vector, spare slots included: 33 used plus all 64 slots makes 97.
    // The copy starts at index 33, so element 5 turns up again at 38.
    texts.AddRange(texts.buffer);
    EXPECT_EQ(texts.Count(), 33 + 64);
    EXPECT_EQ(texts[33 + 5], "t5");
}

TEST(ImprovedList, InsertRemoveAndTheirEdges) {
    ImprovedList<std::string> list;
    list.AddRange(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"}));
    list.AddRange(nullptr);
    // An index beyond the count appends, while a negative one throws.
    list.Insert(100, "x");
    list.Insert(0, "first");
    list.Insert(2, "mid");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"first", "a", "mid", "b", "c", "x"}));
    EXPECT_THROW(list.Insert(-1, "neg"), std::out_of_range);

    EXPECT_TRUE(list.Contains("mid"));
    EXPECT_TRUE(list.Remove("mid"));
    EXPECT_FALSE(list.Remove("mid"));
    EXPECT_FALSE(list.Contains("mid"));
    list.RemoveAt(0);
    // Unlike Insert, RemoveAt ignores an index outside the list on either side.
    list.RemoveAt(10);
    list.RemoveAt(-1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "x"}));
    // The slot past the count still holds the old last element.
    EXPECT_EQ(list[4], "x");

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list[0], "a"); // the buffer stays for reuse
    // Release drops the buffer that Clear kept, so even index 0 throws, while Remove and iteration
    // treat the list as empty.
    list.Release();
    EXPECT_THROW(list[0], std::out_of_range);
    EXPECT_FALSE(list.Remove("a"));
    EXPECT_TRUE(Items(list).empty());
}

TEST(ImprovedList, IndexerChecksTheBufferNotTheCount) {
    ImprovedList<int> list;
    EXPECT_THROW(list[0], std::out_of_range);
    list.Add(1);
    // Writing a spare slot leaves the count at 1, so the value is stored but is not part of the
    // list.
    list[31] = 9; // a spare slot
    EXPECT_EQ(list[31], 9);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list[32], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
}

TEST(ImprovedList, ToArraySharesTheTrimmedBuffer) {
    ImprovedList<int> list;
    EXPECT_EQ(list.ToArray(), nullptr);
    list.Add(1);
    list.Add(2);
    list.Add(3);
    const Array<int> array = list.ToArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(*array, (std::vector<int>{1, 2, 3}));
    // No copy is made: the array and the list hold the same vector, cut to three elements.
    EXPECT_EQ(array, list.buffer);

    list.Clear();
    // With a count of zero, trimming lets go of the buffer, so the result is null and not an empty
    // array.
    EXPECT_EQ(list.ToArray(), nullptr);
    EXPECT_EQ(list.buffer, nullptr);
}

TEST(ImprovedList, SortIsStableAndInPlace) {
    ImprovedList<std::pair<int, char>> list;
    for (auto item : {std::pair{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}}) {
        list.Add(item);
    }
    // The comparison returns a signed difference. Equal keys must keep their order of addition, so
    // b stays before e and a before c.
    list.Sort([](const auto& left, const auto& right) { return left.first - right.first; });
    EXPECT_EQ(Items(list),
              (std::vector<std::pair<int, char>>{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}}));

    ImprovedList<int> empty;
    empty.Sort([](int, int) { return 1; });
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ImprovedList, EnumerationReadsTheCountAtEachStep) {
    ImprovedList<int> list;
    list.Add(1);
    list.Add(2);
    std::vector<int> seen;
    // The add happens while 1 is being visited, before the loop tests for its end again, so the
    // new 3 is visited too. There are spare slots, so the buffer does not move.
    for (int item : list) {
        seen.push_back(item);
        if (item == 1) {
            list.Add(3);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(NuboCollection, ViewsAnArrayOrNothing) {
    const NuboCollection<int> none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.begin(), none.end());

    const auto array = std::make_shared<std::vector<int>>(std::vector<int>{4, 5});
    // The view shares the array, so the write below, made after construction, shows through it.
    const NuboCollection<int> view(array);
    (*array)[1] = 6;
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(std::vector<int>(view.begin(), view.end()), (std::vector<int>{4, 6}));
}

TEST(NuboDictionary, KeepsPairsInOrderAndFailsOnBadKeys) {
    const std::pair<std::string, int> pairs[] = {{"k1", 1}, {"k2", 1}, {"k3", 2}};
    NuboDictionary<std::string, int> map{std::span(pairs)};
    EXPECT_EQ(map.Count(), 3);
    EXPECT_TRUE(map.Remove("k2"));
    EXPECT_FALSE(map.Remove("k2"));
    const NuboCollection<std::string> keys = map.Keys();
    const NuboCollection<int> values = map.Values();
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), (std::vector<std::string>{"k1", "k3"}));
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{1, 2}));

    map["k3"] = 7;
    EXPECT_EQ(map["k3"], 7);
    try {
        // Indexing never inserts, unlike std::map: a missing key throws even as the target of an
        // assignment, and the message is the key itself.
        map["absent"] = 1;
        FAIL() << "a missing key was written";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "absent");
    }
    EXPECT_FALSE(map.ContainsKey("absent"));
    EXPECT_EQ(map.Count(), 2);

    try {
        map.Add("k1", 5);
        FAIL() << "a duplicate key was added";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("k1"), std::string::npos);
    }

    // Starting from 99 shows that a failed lookup resets the output to the default value.
    int value = 99;
    EXPECT_FALSE(map.TryGetValue("absent", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(map.TryGetValue("k1", value));
    EXPECT_EQ(value, 1);

    // Keys trimmed the list, so the next addition reallocates and the old view keeps the old buffer.
    map.Add("k4", 4);
    EXPECT_EQ(keys.Count(), 2);
    EXPECT_EQ(map.Keys().Count(), 3);

    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Keys().Count(), 0);
}

TEST(NuboDictionary, SingleEntryAndIntegerKeys) {
    NuboDictionary<int, std::string> map(10, "ten");
    EXPECT_EQ(map[10], "ten");
    EXPECT_THROW(map[9], std::out_of_range);
    EXPECT_THROW(map.Add(10, "again"), std::invalid_argument);
    EXPECT_EQ((NuboDictionary<int, int>().Keys().Count()), 0);
}

} // namespace
} // namespace Nubo::Utils
