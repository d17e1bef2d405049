#pragma once

#include "engine/core/Event.h"
#include "session/FilterState.h"
#include "session/productCategory.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class RunContext;
}

namespace app {

struct ProductConfig {
    static constexpr const char* ALL = "all";
};

// The catalogue's filter as the user edits it in the filter panels, the loaded category trees of
// the three modules with the lookups the screens need, and the change events between the filter
// panels and the catalogue panel. One instance for the whole run; the filters survive scene changes.
class ProductCategoryManager : public FilterState {
  public:
    using Json = CategoryJson;
    using Reply = std::function<void(const Json* val)>;

    static ProductCategoryManager& Instance();

    std::string plifeStyle;                         // the chosen lifestyle's group key or brand id
    InsertionMap<productCategory> productCategorys; // by module code, in load order

    // Held here, added to and raised by the catalogue screens.
    engine::Event<std::string> OnBrandChange;
    engine::Event<std::string> OnFunctionChange;
    engine::Event<std::array<std::string, 2>> OnLifeStyleChange; // {pkey, key}
    engine::Event<std::string> OnSearch;
    engine::Event<std::int32_t, std::string> OnFilterChange; // kind, value

    std::int32_t Page() const { return page; }
    void Page(std::int32_t value) { page = value; }
    const std::string& Module() const { return module; }
    void Module(const std::string& value);
    // A new value of these filters starts again at page 0.
    const std::string& Brand() const { return brand; }
    void Brand(const std::string& value);
    const std::string& Function() const { return function; }
    void Function(const std::string& value);
    const std::string& LifeStyle() const { return lifeStyle; }
    void LifeStyle(const std::string& value);
    const std::string& Search() const { return search; }
    void Search(const std::string& value);
    const std::string& PLifeStyle() const { return plifeStyle; }
    void PLifeStyle(const std::string& value);

    // Clean (from FilterState) leaves plifeStyle as it is.

    // Loads the trees of "C8", "C4" and "C3", one request after the other, then calls Finish once.
    // A failed reply gives its module no entries; a request never answered never finishes.
    void InitChoiceItem(std::function<void()> Finish);
    // Asks the server for one module's tree; Finish gets the reply's val (none on failure) once.
    void GetproductCategory(const std::string& moduleCode, Reply Finish);

    // Lookups in the current module; a module not loaded answers as an empty one.
    std::vector<app::brand> GetSortBrands();
    std::vector<app::function> GetSortFunction();
    bool IsBrandContainLifeStyle(const std::string& brandId) const;
    bool IsContainBrand(const std::string& brandId) const;
    const brandLifeStyle* GetBrandLief(const std::string& brandId) const;
    std::string GetBrandName(const std::string& brandId) const;
    std::string GetLifeStyleName(const std::string& id, bool needFullName) const;
    std::string GetFunctionName(const std::string& id, bool needFullName) const;
    // The first loaded module with a function item of that identify; "C4" when none has one.
    std::string BelongTowhich(const std::string& third_classify) const;

  private:
    friend class engine::RunContext;
    ProductCategoryManager() = default;
    const productCategory* Current() const;
    productCategory* Current();
    // Changes a filter to a new value, starting again at page 0.
    void SetFilter(std::string& field, const std::string& value);
    void LoadModules(std::vector<std::string> modules, std::function<void()> Finish);
};

} // namespace app
