#pragma once

#include "session/FilterState.h"
#include "session/Interface.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
class RunContext;
} // namespace engine

namespace app {

enum class CategoryType { Some = 0, Module = 1, Function = 2, Brand = 3, LifeStyle = 4, Search = 5 };

// The catalogue's query: the filters as last handed over for a product-list query, the page and
// page size, and the user's customised-product pages. One instance for the whole run; leaving the
// application resets it.
class ProductPanelData : public FilterState {
  public:
    using Json = nlohmann::ordered_json;
    using ValueChange = std::function<void(CategoryType, const std::string&)>;
    // status 0 an empty page, 1 a page, 2 no further page.
    using CustomDataChange = std::function<void(std::int32_t status, std::vector<ProductItemData>)>;

    static ProductPanelData& Instance();

    // The listening catalogue panel, which reloads from page 0 when told.
    ValueChange OnValueChange;
    std::vector<std::string> allBrands;
    std::string replaceCategory;
    std::string replaceModule; // "1" furniture, else ornaments
    bool isInitFinish = false; // the current scene's category tree is loaded
    std::map<CategoryType, std::string> SelectItem;
    std::int32_t pagetotal = 1;
    std::int32_t limit = 15;
    std::int32_t custom_pagetotal = 1000;
    std::int32_t custom_page = 0;
    CustomDataChange ProductItemCustomDataChangeDelegate;
    bool CurrentTypeDataInitFinish = false;
    std::map<std::string, std::string> Map_Category_Name;           // identify -> name
    std::map<std::string, std::string> Map_Category_ParentCategory; // identify -> parent identify
    std::map<std::string, std::map<std::string, std::string>>
        Map_BrandIdentify_Name; // module -> identify -> name
    std::map<std::string, std::map<std::string, std::string>> Map_MakeupIdentify_Name;

    const std::string& Module() const { return module; }
    // A new module drops brand, function and search while a panel listens; it raises nothing.
    void Module(const std::string& value);
    // While a panel listens, a new value starts again at page 0 and tells the panel; with none
    // listening nothing changes.
    const std::string& Brand() const { return brand; }
    void Brand(const std::string& value);
    const std::string& Function() const { return function; }
    void Function(const std::string& value);
    const std::string& LifeStyle() const { return lifeStyle; }
    void LifeStyle(const std::string& value);
    const std::string& Search() const { return search; }
    void Search(const std::string& value);
    std::int32_t Page() const { return page; }
    void Page(std::int32_t value) { page = value; }
    std::int32_t Pagetotal() const { return pagetotal; }
    void Pagetotal(std::int32_t value) { pagetotal = value; }
    std::int32_t Limit() const { return limit; }
    void ReplaceCategory(const std::string& value) { replaceCategory = value; }
    void ReplaceModule(const std::string& value) { replaceModule = value; }

    // The module's name as the product list sends it.
    std::string ZHModule() const;
    // The identify of every brand of the filter's current module, in brand order.
    const std::vector<std::string>& AllBrand();
    // Module code -> the module's icon ("C3", "C4", "C8"), loaded on first use; a missing picture
    // has no entry.
    const std::map<std::string, std::shared_ptr<const engine::Sprite>>& Icons();
    // One page of the product list as the request sends it; names come from the filter's
    // current module and brand.
    ProductListQuery ListQuery();

    // Hands the flagged filter values to the query from page 0 and tells the panel.
    void SomeValueChange(bool ismodel, const std::string& moduleValue, bool isbrand,
                         const std::string& brandValue, bool isfunction, const std::string& functionValue,
                         bool issearch, const std::string& searchValue, bool islifestyle,
                         const std::string& lifeStyleValue);
    // Stores the flagged brand, function, search and lifestyle; the module, the page and the panel
    // are left alone.
    void ChangeSomeValue(bool ismodel, const std::string& moduleValue, bool isbrand,
                         const std::string& brandValue, bool isfunction, const std::string& functionValue,
                         bool issearch, const std::string& searchValue, bool islifestyle,
                         const std::string& lifeStyleValue);
    // Leaving the application.
    void CleanWhenExit();

    void AddSelectItem(CategoryType type, const std::string& value);
    std::string GetSelectItem(CategoryType type) const;
    void CleanSelectItem();

    // Opens the query on the category and module of a product being replaced; false without one.
    bool SetReplaceModlelInfo();
    void CleanReplaceModlelInfo();

    void CleanCustomData();
    // Asks for the next page of the user's customised products, or reports that there is none.
    void GetCustomData();
    // Reads one page of the user's customised products; val none reads as an empty page.
    void InitCustomData(const Json* val);

    // Category identify -> name and parent, for every entry and its items.
    void InitCategory(const Json* table, const std::string& parentIdentify);
    // For Brand: the module's brand identify -> name.
    void InitChooseItemData(const Json* table, CategoryType type, const std::string& moduleCode);

  private:
    friend class engine::RunContext;
    ProductPanelData() = default;
    void SetQueryValue(CategoryType type, std::string& field, const std::string& value);
    // The flagged brand, function, search and lifestyle.
    void StoreValues(bool isbrand, const std::string& brandValue, bool isfunction,
                     const std::string& functionValue, bool issearch, const std::string& searchValue,
                     bool islifestyle, const std::string& lifeStyleValue);

    std::optional<std::map<std::string, std::shared_ptr<const engine::Sprite>>> icons;
};

} // namespace app
