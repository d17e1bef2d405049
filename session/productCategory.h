#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// The category tree of one catalogue module as the "productcategory" reply gives it, and the
// ordering of each of its lists. Maps keep their entries in insertion order; every list is ordered
// by a unique sort key per table, taken from the entry's "order" or, without one, from the class's
// running counter offsetorder (reset only when a run starts, so a reload numbers on from where it
// stopped).
using CategoryJson = nlohmann::ordered_json;
template <class V> using InsertionMap = nlohmann::ordered_map<std::string, V>;
// Sort key -> entry key.
using OrderKeys = std::map<std::int32_t, std::string>;

class brand {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string key;
    std::string description;
    std::string ename;
    std::string pic;
    std::string identify; // as sent in the product list's "brands"
    std::string brand_id; // as the brand filter holds it and products carry it
    std::string cname;
    std::string name;
    std::int32_t order = 0;

    brand& Parse(const std::string& key, const CategoryJson& value);
    // The chip of one brand, or of all brands for the empty key.
    brand& Init(const std::string& key);
};

class lifeStyleItem {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string pkey; // its group's key, or the brand id outside any group
    std::string key;
    std::string description;
    std::string ename;
    std::string pic;
    std::string identify;
    std::string name;
    std::int32_t order = 0;

    lifeStyleItem& Parse(const std::string& pkey, const std::string& key, const CategoryJson& value);
    // The chip of one lifestyle, or of all for the empty key.
    lifeStyleItem& Init(const std::string& pkey, const std::string& key);
};

// A group of lifestyles.
class lifeStyle {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string key;
    std::string description;
    std::string ename;
    std::string pic;
    std::string identify;
    std::string name;
    std::int32_t order = 0;
    InsertionMap<lifeStyleItem> items;
    OrderKeys order_keys;
    std::vector<std::int32_t> orders;

    lifeStyle& Parse(const std::string& key, const CategoryJson& value);
    lifeStyle& Init(const std::string& key);
    std::vector<lifeStyleItem> GetSortOrderItem();
    bool IsLifeStyle() const { return items.empty(); }
};

// The lifestyles of one brand: groups and single ones share one ordering table.
class brandLifeStyle {
  public:
    std::string key; // the brand id
    InsertionMap<lifeStyle> Items_LifeStyle;
    InsertionMap<lifeStyleItem> Items_LifeStyleItem;
    std::vector<lifeStyle> LifeStyles;
    std::vector<lifeStyleItem> LifeStyleItems;
    OrderKeys order_keys;
    std::vector<std::int32_t> orders;

    brandLifeStyle& Parse(const std::string& key, const CategoryJson& value);
    void GetSortOrderItem();
};

class functionItem {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string pkey; // its function's key
    std::string key;
    std::string description;
    std::string ename;
    std::string identify; // compared with a product's third_classify
    std::string vertical_status;
    std::string name;
    std::string depth;
    std::int32_t order = 0; // after parsing: its sort key

    functionItem& Parse(const std::string& pkey, const std::string& key, const CategoryJson& value);
    // The screens pass the key "all".
    functionItem& Init(const std::string& pkey, const std::string& key);
};

class function {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string key;
    std::string description;
    std::string ename;
    std::string name;
    std::string identify;
    std::string depth;
    std::int32_t order = 0;
    InsertionMap<functionItem> items; // in ascending sort-key order once parsed
    OrderKeys order_keys;
    std::vector<std::int32_t> orders;

    function& Parse(const std::string& key, const CategoryJson& value);
    void GetSortOrderItem();
};

class custom {
  public:
    static std::int32_t& offsetorder(); // 999 at the start of a run

    std::string key;
    std::string description;
    std::string ename;
    std::string identify;
    std::string picsrc;
    std::string name;
    std::int32_t order = 0;

    custom& Parse(const std::string& key, const CategoryJson& value);
};

// One module's category tree.
class productCategory {
  public:
    std::string key; // the module code
    InsertionMap<brand> brandList;
    InsertionMap<std::string> brandid_keys; // brand id -> brand key; the first brand of an id wins
    OrderKeys brandorder_keys;
    std::vector<std::int32_t> brandorders;
    InsertionMap<brandLifeStyle> lifestyleList; // by brand id
    InsertionMap<function> functionList;
    OrderKeys functionListorder_keys;
    std::vector<std::int32_t> functionListorders;
    InsertionMap<custom> product_custom;
    OrderKeys product_customorder_keys;
    std::vector<std::int32_t> product_customorders;

    // value: the reply's val; none or a value that is not an object gives a module with no entries.
    productCategory& Parse(const std::string& module, const CategoryJson* value);
    std::vector<brand> GetSortOrderBrand();
    std::vector<function> GetSortOrderFunctionList();
    std::vector<custom> GetSortOrderCustom();
};

} // namespace app
