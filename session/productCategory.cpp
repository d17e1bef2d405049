/*
 * Turns the JSON of a product category into typed records and works out the order in which they
 * are listed. productCategory::Parse walks four sections and hands their entries to the Parse of
 * the record types, which read the texts and the order number and descend into nested items.
 * Entries of the sorted lists then get a unique integer sort key, stored twice: in a vector that
 * is sorted, and in a map leading back to the entry's key. The GetSortOrder methods join the two
 * again, so they give nothing useful before Parse has run. Entries without an order of their own
 * draw numbers from counters that outlive the single category.
 */
#include "session/productCategory.h"

#include "engine/core/RunContext.h"
#include "shell/ExtensionMethods.h"
#include "shell/SessionHub.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace app {
namespace {

std::string Text(const CategoryJson& value, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(&value, key);
}

std::int32_t Order(const CategoryJson& value) {
    return ExtensionMethods::GetHashtableValue(&value, "order");
}

// A record's text fields by their keys in the entry, read the way the JSON helpers read texts (a
// missing key, null or "null" gives the empty text), and its "order".
template <class R> using TextFields = std::initializer_list<std::pair<std::string_view, std::string R::*>>;

template <class R> void ReadFields(R& record, const CategoryJson& value, TextFields<R> texts) {
    for (const auto& [name, member] : texts)
        record.*member = Text(value, name);
    // Stays as the entry sent it; a 0 here is what later makes Base take a counter number instead.
    record.order = Order(value);
}

// The entry's own order, or the next number of its class's counter.
std::int32_t Base(std::int32_t order, std::int32_t& offsetorder) {
    // With the counter at 999, entries of order 5, 0 and 0 get 5, 999 and 1000: an entry with its
    // own order leaves the counter alone.
    return order != 0 ? order : offsetorder++;
}

// Base x 10, computed as the 32-bit key wraps rather than overflowing.
std::int32_t Times10(std::int32_t base) {
    // Signed overflow would be undefined, so the product is taken unsigned: 300000000 gives
    // 3000000000, which reads back as -1294967296 and sorts before the small keys.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) * 10u);
}

// Records the entry under the first free sort key from start and returns that key.
std::int32_t AddSortKey(OrderKeys& order_keys, std::vector<std::int32_t>& orders, std::int32_t start,
                        const std::string& key) {
    // Entries of equal order keep the sequence in which they were read, since the later one moves
    // up to the next free number. Orders 2, 2, 3 scaled by Times10 become 20, 21, 30; unscaled
    // they become 2, 3 and 4, the last one pushed on by the second. Nothing here checks whether
    // the entry already has a sort key, so it must come through once, or InOrder would list it
    // twice.
    std::int32_t sortKey = start;
    while (order_keys.contains(sortKey))
        sortKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(sortKey) + 1u);
    order_keys.emplace(sortKey, key);
    orders.push_back(sortKey);
    return sortKey;
}

// The entries in ascending sort-key order; orders is sorted in place.
template <class V>
std::vector<V> InOrder(std::vector<std::int32_t>& orders, const OrderKeys& order_keys,
                       const InsertionMap<V>& entries) {
    // AddSortKey hands out no number twice within a list, so there are no ties and the unstable
    // sort still gives one definite order.
    std::sort(orders.begin(), orders.end());
    std::vector<V> sorted;
    // A sort key that leads to no entry is passed over, so the result can be shorter than orders.
    // The entries are copied; changing them leaves the map as it was.
    for (const std::int32_t sortKey : orders)
        if (const auto named = order_keys.find(sortKey); named != order_keys.end())
            if (const auto entry = entries.find(named->second); entry != entries.end())
                sorted.push_back(entry->second);
    return sorted;
}

// Calls read for each entry of the section whose value is an object, in the reader's order.
template <class Read> void ForEachEntry(const CategoryJson* section, Read read) {
    // A missing section, or one that came as an array or a plain value, counts as having no
    // entries.
    if (!section || !section->is_object()) return;
    for (const auto& [key, value] : section->items())
        if (value.is_object()) read(key, value);
}

const CategoryJson* Section(const CategoryJson& value, std::string_view key) {
    return ExtensionMethods::GetHashtable(&value, key);
}

} // namespace

namespace {

// The running counters of the record classes.
struct Counters {
    // Starting at 999 puts entries without an order behind those with smaller orders of their own;
    // one with order 2000 still comes after the first of them.
    std::int32_t brand = 999, lifeStyleItem = 999, lifeStyle = 999, functionItem = 999, function = 999,
                 custom = 999;
};

// Handed out by reference so that the increment in Base lands in the run context's copy. Numbering
// therefore goes on from one parent record or category to the next and does not restart at 999.
Counters& counters() {
    return engine::RunContext::Get<Counters>();
}

} // namespace

std::int32_t& brand::offsetorder() {
    return counters().brand;
}
std::int32_t& lifeStyleItem::offsetorder() {
    return counters().lifeStyleItem;
}
std::int32_t& lifeStyle::offsetorder() {
    return counters().lifeStyle;
}
std::int32_t& functionItem::offsetorder() {
    return counters().functionItem;
}
std::int32_t& function::offsetorder() {
    return counters().function;
}
std::int32_t& custom::offsetorder() {
    return counters().custom;
}

brand& brand::Parse(const std::string& entryKey, const CategoryJson& value) {
    key = entryKey;
    ReadFields<brand>(*this, value,
                      {{"description", &brand::description},
                       {"ename", &brand::ename},
                       {"pic", &brand::pic},
                       {"identify", &brand::identify},
                       {"brand_id", &brand::brand_id},
                       {"cname", &brand::cname},
                       {"name", &brand::name}});
    return *this;
}

// Makes a record that has no JSON entry behind it: the name is looked up in the language texts by
// the key, and order and the other texts stay untouched. The empty key stands for the choice of
// all brands.
brand& brand::Init(const std::string& entryKey) {
    key = entryKey;
    name = SessionHub::Language(entryKey.empty() ? "allBrand" : entryKey);
    return *this;
}

lifeStyleItem& lifeStyleItem::Parse(const std::string& parentKey, const std::string& entryKey,
                                    const CategoryJson& value) {
    pkey = parentKey;
    key = entryKey;
    ReadFields<lifeStyleItem>(*this, value,
                              {{"description", &lifeStyleItem::description},
                               {"ename", &lifeStyleItem::ename},
                               {"pic", &lifeStyleItem::pic},
                               {"identify", &lifeStyleItem::identify},
                               {"name", &lifeStyleItem::name}});
    return *this;
}

// Same pattern as brand::Init, with the empty key named by the text "all".
lifeStyleItem& lifeStyleItem::Init(const std::string& parentKey, const std::string& entryKey) {
    pkey = parentKey;
    key = entryKey;
    name = SessionHub::Language(entryKey.empty() ? "all" : entryKey);
    return *this;
}

lifeStyle& lifeStyle::Parse(const std::string& entryKey, const CategoryJson& value) {
    // Must be set before the items are read, because the lambda passes it to them as their pkey.
    key = entryKey;
    ReadFields<lifeStyle>(*this, value,
                          {{"description", &lifeStyle::description},
                           {"ename", &lifeStyle::ename},
                           {"pic", &lifeStyle::pic},
                           {"identify", &lifeStyle::identify},
                           {"name", &lifeStyle::name}});
    ForEachEntry(Section(value, "items"), [this](const std::string& itemKey, const CategoryJson& itemValue) {
        lifeStyleItem item;
        item.Parse(key, itemKey, itemValue);
        // Not scaled by ten, and item.order keeps the sent value; the final sort key lives only in
        // orders and order_keys.
        AddSortKey(order_keys, orders, Base(item.order, lifeStyleItem::offsetorder()), itemKey);
        items.emplace(itemKey, std::move(item));
    });
    return *this;
}

lifeStyle& lifeStyle::Init(const std::string& entryKey) {
    key = entryKey;
    name = SessionHub::Language(entryKey);
    return *this;
}

// Returns sorted copies and leaves items in reading order, unlike function::GetSortOrderItem,
// which rearranges the map itself.
std::vector<lifeStyleItem> lifeStyle::GetSortOrderItem() {
    return InOrder(orders, order_keys, items);
}

// One brand's entries come in two shapes, told apart by whether they hold items of their own. Both
// shapes share one set of sort keys, so a group and a single entry can't claim the same number,
// yet they end up in two separate lists.
brandLifeStyle& brandLifeStyle::Parse(const std::string& brandId, const CategoryJson& value) {
    key = brandId;
    ForEachEntry(&value, [this](const std::string& entryKey, const CategoryJson& entry) {
        const CategoryJson* groupItems = Section(entry, "items");
        std::int32_t base = 0;
        // An entry whose "items" is missing or empty is kept as a single item rather than as a
        // group without content.
        if (groupItems && !groupItems->empty()) {
            lifeStyle group;
            group.Parse(entryKey, entry);
            // Groups and single items count separately. With both counters at 999, an unordered
            // group takes 999 and an unordered single item after it also starts at 999, then moves
            // to 1000 in AddSortKey.
            base = Base(group.order, lifeStyle::offsetorder());
            Items_LifeStyle.emplace(entryKey, std::move(group));
        } else {
            lifeStyleItem single;
            // The parent here is the brand id, whereas items inside a group get the group's key as
            // their pkey.
            single.Parse(key, entryKey, entry);
            base = Base(single.order, lifeStyleItem::offsetorder());
            Items_LifeStyleItem.emplace(entryKey, std::move(single));
        }
        AddSortKey(order_keys, orders, base, entryKey);
    });
    GetSortOrderItem();
    return *this;
}

void brandLifeStyle::GetSortOrderItem() {
    // Emptied first so that a repeated call rebuilds the lists instead of appending to them.
    LifeStyles.clear();
    LifeStyleItems.clear();
    std::sort(orders.begin(), orders.end());
    for (const std::int32_t sortKey : orders) {
        const auto named = order_keys.find(sortKey);
        if (named == order_keys.end()) continue;
        // The shared key sequence is split by looking in the groups first and then in the single
        // items; within each list the ascending order is kept.
        if (const auto group = Items_LifeStyle.find(named->second); group != Items_LifeStyle.end())
            LifeStyles.push_back(group->second);
        else if (const auto single = Items_LifeStyleItem.find(named->second);
                 single != Items_LifeStyleItem.end())
            LifeStyleItems.push_back(single->second);
    }
}

functionItem& functionItem::Parse(const std::string& parentKey, const std::string& entryKey,
                                  const CategoryJson& value) {
    pkey = parentKey;
    key = entryKey;
    ReadFields<functionItem>(*this, value,
                             {{"description", &functionItem::description},
                              {"ename", &functionItem::ename},
                              {"identify", &functionItem::identify},
                              {"vertical_status", &functionItem::vertical_status},
                              {"name", &functionItem::name},
                              {"depth", &functionItem::depth}});
    return *this;
}

functionItem& functionItem::Init(const std::string& parentKey, const std::string& entryKey) {
    pkey = parentKey;
    key = entryKey;
    name = SessionHub::Language(entryKey);
    return *this;
}

function& function::Parse(const std::string& entryKey, const CategoryJson& value) {
    key = entryKey;
    ReadFields<function>(*this, value,
                         {{"description", &function::description},
                          {"ename", &function::ename},
                          {"name", &function::name},
                          {"identify", &function::identify},
                          {"depth", &function::depth}});
    ForEachEntry(Section(value, "items"), [this](const std::string& itemKey, const CategoryJson& itemValue) {
        functionItem item;
        item.Parse(key, itemKey, itemValue);
        // The item's order is overwritten with its final sort key: two items of order 2 end up
        // with 20 and 21. Other record types keep the order they were sent.
        item.order =
            AddSortKey(order_keys, orders, Times10(Base(item.order, functionItem::offsetorder())), itemKey);
        items.emplace(itemKey, std::move(item));
    });
    // Runs once the loop has registered all items, since it rebuilds the map from the sort keys
    // gathered there.
    GetSortOrderItem();
    return *this;
}

// Refills items in sort-key order, so that walking the map yields the sorted sequence. It relies
// on item.key being equal to the map key, which Parse ensures; orders and order_keys stay valid,
// so calling it again changes nothing.
void function::GetSortOrderItem() {
    InsertionMap<functionItem> sorted;
    for (functionItem& item : InOrder(orders, order_keys, items))
        sorted.emplace(item.key, std::move(item));
    items = std::move(sorted);
}

custom& custom::Parse(const std::string& entryKey, const CategoryJson& value) {
    key = entryKey;
    ReadFields<custom>(*this, value,
                       {{"description", &custom::description},
                        {"ename", &custom::ename},
                        {"identify", &custom::identify},
                        {"picsrc", &custom::picsrc},
                        {"name", &custom::name}});
    return *this;
}

productCategory& productCategory::Parse(const std::string& module, const CategoryJson* value) {
    key = module;
    // Without an object only the key is set and the lists stay as they were.
    if (!value || !value->is_object()) return *this;
    ForEachEntry(Section(*value, "brandList"), [this](const std::string& entryKey,
                                                      const CategoryJson& entry) {
        brand record;
        record.Parse(entryKey, entry);
        AddSortKey(brandorder_keys, brandorders, Times10(Base(record.order, brand::offsetorder())), entryKey);
        // Has to come before the next line, which moves the record and its brand_id away.
        brandid_keys.emplace(record.brand_id, std::string(entryKey));
        brandList.emplace(entryKey, std::move(record));
    });
    ForEachEntry(Section(*value, "lifestyleList"),
                 [this](const std::string& brandId, const CategoryJson& entry) {
                     brandLifeStyle record;
                     // Parse returns a reference to the local record, so the move takes over its
                     // contents without a copy. Brands get no sort key in this list; only the
                     // entries inside them are ordered.
                     lifestyleList.emplace(brandId, std::move(record.Parse(brandId, entry)));
                 });
    ForEachEntry(Section(*value, "functionList"),
                 [this](const std::string& entryKey, const CategoryJson& entry) {
                     function record;
                     record.Parse(entryKey, entry);
                     // The factor of ten leaves room for ten functions of equal order before they
                     // run into the next one: order 3 covers 30 to 39, order 4 starts at 40.
                     AddSortKey(functionListorder_keys, functionListorders,
                                Times10(Base(record.order, function::offsetorder())), entryKey);
                     functionList.emplace(entryKey, std::move(record));
                 });
    ForEachEntry(Section(*value, "product_custom"),
                 [this](const std::string& entryKey, const CategoryJson& entry) {
                     custom record;
                     record.Parse(entryKey, entry);
                     // Unscaled, so entries of equal order can push back those of the next order,
                     // as with the lifestyle items.
                     AddSortKey(product_customorder_keys, product_customorders,
                                Base(record.order, custom::offsetorder()), entryKey);
                     product_custom.emplace(entryKey, std::move(record));
                 });
    return *this;
}

std::vector<brand> productCategory::GetSortOrderBrand() {
    return InOrder(brandorders, brandorder_keys, brandList);
}

// The functions are sorted here on request, while the items inside them were already put in order
// by function::Parse.
std::vector<function> productCategory::GetSortOrderFunctionList() {
    return InOrder(functionListorders, functionListorder_keys, functionList);
}

std::vector<custom> productCategory::GetSortOrderCustom() {
    return InOrder(product_customorders, product_customorder_keys, product_custom);
}

} // namespace app
