/*
 * Feeds small JSON replies to the category tree and checks the sort keys, the sorted lists and the
 * texts that come out. A sort key comes from an entry's order, multiplied by ten in some tables
 * and taken as it is in others; a key already taken moves up by one, and a missing or zero order
 * draws on a counter kept per type. Those counters outlive a tree, so the fixture puts them back
 * to 999 and the table-driven test does so again for each row. The helpers build the entries and
 * flatten the results into vectors that can be compared.
 */
#include "session/productCategory.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

using Json = CategoryJson;

// Entries "a", "b", "c", ... with the given "order" values; a null order leaves the key out.
Json Entries(const std::vector<Json>& orders) {
    // Starts as an object, so that an empty list of orders gives {} and not JSON null.
    Json entries = Json::object();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // The letter is both key and name, so results can be read by position: orders {2, 0, 2}
        // belong to a, b and c.
        Json entry = {{"name", std::string(1, static_cast<char>('a' + i))}};
        if (!orders[i].is_null()) entry["order"] = orders[i];
        entries[std::string(1, static_cast<char>('a' + i))] = entry;
    }
    return entries;
}

// The sort key of each entry, in the entries' order.
std::vector<std::int32_t> SortKeys(const OrderKeys& order_keys, const Json& entries) {
    // The order table leads from sort key to entry key, so each lookup scans it whole. An entry
    // without a sort key adds nothing, which leaves the result shorter than the entries and makes
    // the comparison fail.
    std::vector<std::int32_t> keys;
    for (const auto& [key, value] : entries.items())
        for (const auto& [sortKey, entryKey] : order_keys)
            if (entryKey == key) keys.push_back(sortKey);
    return keys;
}

// Takes any range whose elements have a key member and keeps the range's own order, which is what
// the tests compare.
template <class Records> std::vector<std::string> Keys(const Records& records) {
    std::vector<std::string> keys;
    for (const auto& record : records)
        keys.push_back(record.key);
    return keys;
}

// The two vectors run in different orders: sortKeys follows the entries as written, sorted follows
// the rising sort keys. Brand orders {2, 0, 2} give {20, 9990, 21} and {a, c, b}.
struct Ordered {
    std::vector<std::int32_t> sortKeys;
    std::vector<std::string> sorted;
};

class productCategoryTest : public testing::Test {
  protected:
    void SetUp() override {
        // Each test counts from a fresh start; the application resets them only when a run starts.
        brand::offsetorder() = lifeStyle::offsetorder() = lifeStyleItem::offsetorder() = 999;
        // The chain works because the accessors return references to the shared counters. A type
        // left out here would make its expected 999 depend on the tests that ran before.
        function::offsetorder() = functionItem::offsetorder() = custom::offsetorder() = 999;
    }
};

TEST_F(productCategoryTest, EachTableOrdersByItsSortKeys) {
    using Parse = std::function<Ordered(const Json& entries)>;
    // Like the parsers below, this one fills a fresh object and copies the results out before it
    // dies, so rows share nothing but the counters.
    const Parse brands = [](const Json& entries) {
        productCategory tree;
        const Json reply = {{"brandList", entries}};
        tree.Parse("C4", &reply);
        return Ordered{SortKeys(tree.brandorder_keys, entries), Keys(tree.GetSortOrderBrand())};
    };
    const Parse functions = [](const Json& entries) {
        productCategory tree;
        const Json reply = {{"functionList", entries}};
        tree.Parse("C4", &reply);
        return Ordered{SortKeys(tree.functionListorder_keys, entries), Keys(tree.GetSortOrderFunctionList())};
    };
    const Parse customs = [](const Json& entries) {
        productCategory tree;
        const Json reply = {{"product_custom", entries}};
        tree.Parse("C8", &reply);
        return Ordered{SortKeys(tree.product_customorder_keys, entries), Keys(tree.GetSortOrderCustom())};
    };
    // The items' own order fields hold their sort keys, and items enumerates in that order.
    const Parse functionItems = [](const Json& entries) {
        function category;
        category.Parse("f", {{"items", entries}});
        Ordered result;
        // Walks the entries and not items, because items is already sorted and would hide which
        // entry received which key.
        for (const auto& [key, value] : entries.items())
            result.sortKeys.push_back(category.items.at(key).order);
        for (const auto& [key, item] : category.items)
            result.sorted.push_back(key);
        return result;
    };
    // Entries from the helper have no items, so they all count as single lifestyles and land in
    // LifeStyleItems.
    const Parse brandLifeStyles = [](const Json& entries) {
        brandLifeStyle lifeStyles;
        lifeStyles.Parse("B", entries);
        return Ordered{SortKeys(lifeStyles.order_keys, entries), Keys(lifeStyles.LifeStyleItems)};
    };
    const Parse groupItems = [](const Json& entries) {
        lifeStyle group;
        group.Parse("g", {{"items", entries}});
        return Ordered{SortKeys(group.order_keys, entries), Keys(group.GetSortOrderItem())};
    };
    struct Case {
        const char* table;
        Parse parse;
        std::vector<Json> orders;
        std::vector<std::int32_t> sortKeys;
        std::vector<std::string> sorted;
    };
    // Three brand orders of 2 give 20, then 21 because 20 is taken, then 22 because both are. An
    // order of 0 or none takes the counter and raises it by one, so two such brands get 999 x 10 =
    // 9990 and 1000 x 10 = 10000. Rows marked base skip the factor of ten, so a 0 there gives
    // plain 999.
    const std::vector<Case> cases = {
        {"brands x10, a taken key +1", brands, {2, 0, 2}, {20, 9990, 21}, {"a", "c", "b"}},
        {"brands, still taken: next free", brands, {2, 2, 2}, {20, 21, 22}, {"a", "b", "c"}},
        {"brands, the counter for each missing order",
         brands,
         {nullptr, 0, 1},
         {9990, 10000, 10},
         {"c", "a", "b"}},
        {"brands, orders not numbers count as 0",
         brands,
         {"x", "", "null", "3"},
         {9990, 10000, 10010, 30},
         {"d", "a", "b", "c"}},
        {"functions x10", functions, {2, 0, 2}, {20, 9990, 21}, {"a", "c", "b"}},
        {"function items x10, written back", functionItems, {3, 1, 1}, {30, 10, 11}, {"b", "c", "a"}},
        {"lifestyles of a brand: base", brandLifeStyles, {5, 5, 0}, {5, 6, 999}, {"a", "b", "c"}},
        {"items of a group: base", groupItems, {7, 5, 5}, {7, 5, 6}, {"b", "c", "a"}},
        {"customised categories: base", customs, {1, 0, 1}, {1, 999, 2}, {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The framework calls SetUp once for the whole test. Without this call a row would go on
        // counting where an earlier row of the same type stopped, and its 9990 would no longer
        // hold.
        SetUp();
        const Ordered result = c.parse(Entries(c.orders));
        EXPECT_EQ(result.sortKeys, c.sortKeys);
        EXPECT_EQ(result.sorted, c.sorted);
    }
}

TEST_F(productCategoryTest, GroupsAndSingleLifeStylesShareOneTable) {
    // Only an items object with something in it makes a group: "single" has no items, "emptyItems"
    // an empty object and "listItems" an array, and all three are kept as single lifestyles.
    const Json reply = {
        {"lifestyleList",
         {{"B1",
           {{"single", {{"name", "Single"}, {"order", 5}}},
            {"emptyItems", {{"name", "Empty"}, {"order", 5}, {"items", Json::object()}}},
            {"listItems", {{"name", "List"}, {"order", 1}, {"items", Json::array()}}},
            {"group",
             {{"name", "Group"},
              {"order", 3},
              {"items", {{"g1", {{"name", "G1"}, {"order", 2}}}, {"g2", {{"name", "G2"}}}}}}}}}}}};
    productCategory tree;
    tree.Parse("C4", &reply);
    brandLifeStyle& lifeStyles = tree.lifestyleList.at("B1");
    EXPECT_EQ(lifeStyles.key, "B1");
    EXPECT_EQ(Keys(lifeStyles.LifeStyles), std::vector<std::string>{"group"});
    EXPECT_EQ(Keys(lifeStyles.LifeStyleItems),
              (std::vector<std::string>{"listItems", "single", "emptyItems"}));
    for (const lifeStyleItem& single : lifeStyles.LifeStyleItems)
        EXPECT_EQ(single.pkey, "B1");
    const lifeStyle& group = lifeStyles.Items_LifeStyle.at("group");
    EXPECT_FALSE(group.IsLifeStyle());
    EXPECT_EQ(group.items.at("g2").pkey, "group");
    // Both kinds compete for the same sort keys, listed here as the reply writes them: single
    // takes 5, emptyItems finds 5 taken and gets 6, listItems gets 1 and group gets 3.
    EXPECT_EQ(SortKeys(lifeStyles.order_keys, reply["lifestyleList"]["B1"]),
              (std::vector<std::int32_t>{5, 6, 1, 3}));
}

TEST_F(productCategoryTest, ReadsEveryTextAndToleratesWhatIsNotAnObject) {
    const Json reply = {
        {"brandList",
         {{"k1",
           {{"brand_id", "b"}, {"identify", "Id1"}, {"cname", "C"}, {"name", "First"}, {"pic", "p.png"}}},
          {"skipped", "not an object"},
          {"k2", {{"brand_id", "b"}, {"name", "Second"}, {"ename", 12}}}}},
        {"functionList", Json::array()},
        {"product_custom", {{"c", {{"picsrc", "c.png"}, {"identify", "cu"}, {"order", "4"}}}}},
        {"lifestyleList", nullptr}};
    productCategory tree;
    tree.Parse("C4", &reply);
    EXPECT_EQ(tree.key, "C4");
    ASSERT_EQ(tree.brandList.size(), 2u);
    const brand& first = tree.brandList.at("k1");
    EXPECT_EQ(first.key, "k1");
    EXPECT_EQ(first.identify, "Id1");
    EXPECT_EQ(first.cname, "C");
    EXPECT_EQ(first.pic, "p.png");
    EXPECT_EQ(first.description, "");
    // The reply holds the number 12 here; it is read as text and not dropped.
    EXPECT_EQ(tree.brandList.at("k2").ename, "12");
    // A second brand of one id keeps its place in the order; the id goes on naming the first.
    EXPECT_EQ(Keys(tree.GetSortOrderBrand()), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(tree.brandid_keys.at("b"), "k1");
    EXPECT_TRUE(tree.functionList.empty());
    EXPECT_TRUE(tree.lifestyleList.empty());
    EXPECT_EQ(tree.product_custom.at("c").picsrc, "c.png");
    EXPECT_EQ(tree.product_custom.at("c").order, 4);

    // The null value stands for having no reply and is passed as a null pointer; the other two are
    // replies that are not objects. The key is set in all three cases, while the tables stay
    // empty.
    for (const Json& failed : {Json(), Json::array(), Json("text")}) {
        productCategory empty;
        empty.Parse("C3", failed.is_null() ? nullptr : &failed);
        EXPECT_EQ(empty.key, "C3");
        EXPECT_TRUE(empty.brandList.empty() && empty.functionList.empty() && empty.product_custom.empty());
        EXPECT_TRUE(empty.GetSortOrderBrand().empty());
    }
}

TEST_F(productCategoryTest, AReloadNumbersOnAndKeepsTheRelativeOrder) {
    const Json reply = {{"brandList", Entries({nullptr, 1, nullptr})}};
    productCategory first, second;
    first.Parse("C4", &reply);
    second.Parse("C4", &reply);
    // The first tree uses up counter values 999 and 1000, so the second starts at 1001 and gets
    // 10010 and 10020. The explicit order 1 gives 10 both times, since taken keys are tracked per
    // tree, and both trees sort to b, a, c.
    EXPECT_EQ(SortKeys(first.brandorder_keys, reply["brandList"]),
              (std::vector<std::int32_t>{9990, 10, 10000}));
    EXPECT_EQ(SortKeys(second.brandorder_keys, reply["brandList"]),
              (std::vector<std::int32_t>{10010, 10, 10020}));
    EXPECT_EQ(Keys(first.GetSortOrderBrand()), Keys(second.GetSortOrderBrand()));
}

TEST_F(productCategoryTest, ChipEntriesTakeTheirLanguageText) {
    // Without a session the language text of a key is the key itself.
    EXPECT_EQ(brand().Init("").name, "allBrand");
    EXPECT_EQ(brand().Init("b1").name, "b1");
    const lifeStyleItem all = lifeStyleItem().Init("g", "");
    EXPECT_EQ(all.pkey, "g");
    EXPECT_EQ(all.name, "all");
    EXPECT_EQ(functionItem().Init("f", "all").name, "all");
    EXPECT_EQ(lifeStyle().Init("modern").name, "modern");
    // An entry made by Init reports true here, while the group parsed with items in the test above
    // reports false.
    EXPECT_TRUE(lifeStyle().Init("modern").IsLifeStyle());
}

} // namespace
} // namespace app
