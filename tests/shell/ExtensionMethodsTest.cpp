/*
 * Pins down how loosely typed JSON values are read, converted, copied, re-keyed and joined. Two
 * constant documents, a table with a value of each kind and a plain list, feed the reading tests;
 * tests that change data work on a table of their own or on a copy, so the constants stay fit for
 * the others. Absent tables, lists given as tables and missing keys are expected to give neutral
 * results instead of errors.
 */
#include "shell/ExtensionMethods.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Json = ExtensionMethods::Json;
using EM = ExtensionMethods;

const Json kDoc = Json::parse(R"({
    "zero": 0, "int": 42, "float": 2.5, "text": "hello", "numtext": "12", "nulltext": "null", "empty": "",
    "null": null, "true": true, "false": false, "list": [1, 2], "emptylist": [], "table": {"a": 1},
    "emptytable": {}
})");
// Stands for the wrong kind of container: functions that expect a table must treat it like an
// absent one.
const Json kList = Json::parse("[1, 2]");

// Each row runs through five readers, so their answers must agree with each other. Null, the text
// "null" and the empty text count as missing, but 0, false and empty containers do not: for "zero"
// isKeyNull is false although the value read is 0, as it is for a missing key.
TEST(ExtensionMethods, ReadsEveryKindOfValueAndTreatsMissingAlike) {
    enum Result { None, Table, List };
    struct Case {
        const char* what;
        const Json* table;
        const char* key;
        bool isNull;
        std::int32_t value;
        const char* text; // nullptr: any non-empty text
        Result kind;      // what GetHashtable / GetHashtableArray give
    };
    const Case cases[] = {
        {"absent table", nullptr, "int", true, 0, "", None},
        {"list as table", &kList, "0", true, 0, "", None},
        {"missing key", &kDoc, "nokey", true, 0, "", None},
        {"key case differs", &kDoc, "INT", true, 0, "", None},
        {"null", &kDoc, "null", true, 0, "", None},
        {"text null", &kDoc, "nulltext", true, 0, "", None},
        {"empty text", &kDoc, "empty", true, 0, "", None},
        {"number 0", &kDoc, "zero", false, 0, "0", None},
        {"whole number", &kDoc, "int", false, 42, "42", None},
        {"floating number", &kDoc, "float", false, 2, "2.5", None},
        {"word", &kDoc, "text", false, 0, "hello", None},
        {"number text", &kDoc, "numtext", false, 12, "12", None},
        {"true", &kDoc, "true", false, 1, "True", None},
        {"false", &kDoc, "false", false, 0, "False", None},
        {"list", &kDoc, "list", false, 0, nullptr, List},
        {"empty list", &kDoc, "emptylist", false, 0, nullptr, List},
        {"table", &kDoc, "table", false, 0, nullptr, Table},
        {"empty table", &kDoc, "emptytable", false, 0, nullptr, Table},
    };
    // The trace names the row, since several rows share a key or a result and a bare failure would
    // not tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EM::isKeyNull(c.table, c.key), c.isNull);
        EXPECT_EQ(EM::GetHashtableValue(c.table, c.key), c.value);
        const std::string text = EM::GetHashtableStringValue(c.table, c.key);
        if (c.text != nullptr)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(text.empty());
        // Found values are the tree's own, not copies.
        const Json* own = c.kind == None ? nullptr : &c.table->at(c.key);
        // Addresses are compared, not contents, so an equal copy would fail. A container of the
        // other kind gives a null pointer, as a plain value does.
        EXPECT_EQ(EM::GetHashtable(c.table, c.key), c.kind == Table ? own : nullptr);
        EXPECT_EQ(EM::GetHashtableArray(c.table, c.key), c.kind == List ? own : nullptr);
    }
}

// Fractions round to the nearest whole number and ties go to the even one: 2.5 gives 2, 3.5 gives
// 4 and -2.5 gives -2. The range counts after rounding, so 2147483647.4 still fits while
// 2147483648.0 gives 0. Texts are stricter: blanks around the number and one sign pass, but "1.5"
// gives 0 where the number 1.5 would be rounded.
TEST(ExtensionMethods, ConvertsNumbersAndTextsToInt) {
    const Json doc = Json::parse(R"({
        "tie down": 2.5, "tie up": 3.5, "negative tie": -2.5, "below half": 1.25, "negative": -1.75,
        "max float": 2147483647.4, "over float": 2147483648.0, "min float": -2147483648.0, "huge": 1e300,
        "max": 2147483647, "over": 2147483648, "min": -2147483648, "under": -2147483649,
        "unsigned over": 18446744073709551615,
        "blanks": " -7 ", "tabs": "\t8\n", "plus": "+5", "two signs": "+-5", "double minus": "--5",
        "inner blank": "- 5", "decimal text": "1.5", "trailing word": "12abc", "max text": "2147483647",
        "over text": "2147483648", "min text": "-2147483648", "blank only": "  "
    })");
    // The smallest value is written as -2147483647 - 1 because 2147483648 is no 32-bit int literal
    // that a minus could be put before.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"tie down", 2},
        {"tie up", 4},
        {"negative tie", -2},
        {"below half", 1},
        {"negative", -2},
        {"max float", 2147483647},
        {"over float", 0},
        {"min float", -2147483647 - 1},
        {"huge", 0},
        {"max", 2147483647},
        {"over", 0},
        {"min", -2147483647 - 1},
        {"under", 0},
        {"unsigned over", 0},
        {"blanks", -7},
        {"tabs", 8},
        {"plus", 5},
        {"two signs", 0},
        {"double minus", 0},
        {"inner blank", 0},
        {"decimal text", 0},
        {"trailing word", 0},
        {"max text", 2147483647},
        {"over text", 0},
        {"min text", -2147483647 - 1},
        {"blank only", 0},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(EM::GetHashtableValue(&doc, key), expected) << key;
}

// A null pointer and a list both give an empty result, so callers must test it before use.
TEST(ExtensionMethods, CopyHashtableGivesAnEqualIndependentTable) {
    EXPECT_FALSE(EM::CopyHashtable(nullptr));
    EXPECT_FALSE(EM::CopyHashtable(&kList));
    auto copy = EM::CopyHashtable(&kDoc);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, kDoc);
    (*copy)["list"].push_back(3);
    // The nested list was extended in the copy only; a copy that shared its inner values would
    // show three elements here and spoil kDoc for the other tests.
    EXPECT_EQ(kDoc.at("list").size(), 2u);
}

// The dumped text is compared because it also shows the order of the keys: "0" comes first and "b"
// stays before "a". The second call finds "0" taken and changes nothing, so "first" survives. A
// list or a null pointer is left alone.
TEST(ExtensionMethods, InsertFirstAddsKeyZeroInFrontOnce) {
    Json table = Json::parse(R"({"b": 1, "a": 2})");
    EM::InsertFirst(&table, "first");
    EXPECT_EQ(table.dump(), R"({"0":"first","b":1,"a":2})");
    EM::InsertFirst(&table, "second");
    EXPECT_EQ(table.dump(), R"({"0":"first","b":1,"a":2})");

    Json list = kList;
    EM::InsertFirst(&list, 1);
    EXPECT_EQ(list, kList);
    EM::InsertFirst(nullptr, 1); // harmless
}

// Keys are compared character by character, not as numbers, so "10" comes before "2". This is why
// keys that should sort by number need leading zeros, as SortHashTable writes them.
TEST(ExtensionMethods, GetSortKeysOrdersAsTexts) {
    const Json table = Json::parse(R"({"2": 0, "b": 0, "10": 0, "1": 0, "a": 0})");
    EXPECT_EQ(EM::GetSortKeys(&table), (std::vector<std::string>{"1", "10", "2", "a", "b"}));
    EXPECT_TRUE(EM::GetSortKeys(nullptr).empty());
    EXPECT_TRUE(EM::GetSortKeys(&kList).empty());
}

// The new key is the field's number padded to eight digits. When it is taken, a counter that
// starts at 1 for each number is appended: x, y and w all have 5 and become "00000005",
// "000000051" and "000000052", which still sort before "00000012". Null and "first" read as 0.
// Nine digits stay whole. Entries that are no table or lack the exact field name are dropped.
TEST(ExtensionMethods, SortHashTableRekeysRecordsByNumberField) {
    const Json table = Json::parse(R"({
        "x": {"order": 5, "name": "x"}, "y": {"order": "5", "name": "y"}, "z": {"order": 12},
        "w": {"order": 5}, "n": {"order": null}, "t": {"order": "first"}, "big": {"order": 123456789},
        "none": {"name": "no field"}, "plain": 7, "other": {"Order": 1}
    })");
    const auto sorted = EM::SortHashTable(&table, "order");
    ASSERT_TRUE(sorted);
    const Json expected = Json::parse(R"({
        "00000005": {"order": 5, "name": "x"}, "000000051": {"order": "5", "name": "y"},
        "00000012": {"order": 12}, "000000052": {"order": 5}, "00000000": {"order": null},
        "000000001": {"order": "first"}, "123456789": {"order": 123456789}
    })");
    EXPECT_EQ(*sorted, expected);
    // Sorting the new keys as texts puts the lowest number first, which is what the padding is
    // for.
    EXPECT_EQ(EM::GetSortKeys(&*sorted).front(), "00000000");
    EXPECT_FALSE(EM::SortHashTable(nullptr, "order"));
}

// Commas are stripped from the joined text, not from the elements, so those that end the last
// element go too: "a" and "b,," give "a,b". An empty element in the middle keeps its place as
// "a,,b", and two empty elements leave nothing.
TEST(ExtensionMethods, TostringJoinsAndDropsTrailingCommas) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{"word", "", ""}, "word"},
        {{"a", "", "b"}, "a,,b"},
        {{"a", "b,,"}, "a,b"},
        {{"", ""}, ""},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(EM::Tostring(list), expected) << expected;
}

// The result is the caller's own list, not a copy, so calls can be chained. Texts that differ only
// in case count as different.
TEST(ExtensionMethods, AddUniqueAppendsOnlyNewTexts) {
    std::vector<std::string> list;
    EXPECT_EQ(&EM::AddUnique(list, "a"), &list);
    EM::AddUnique(list, "b");
    EM::AddUnique(list, "a");
    EM::AddUnique(list, "A");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "A"}));
}

} // namespace
} // namespace app
