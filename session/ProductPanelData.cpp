/*
 * Holds the filters, page and module of the product-list query and tells a listening panel when
 * they change. The setters for brand, function, lifestyle and search report each new value at
 * once, SomeValueChange stores several values and reports once, and ChangeSomeValue stores without
 * reporting. ListQuery turns the stored values into one request, with names and brands looked up
 * in ProductCategoryManager. GetCustomData and InitCustomData page through the user's customised
 * products separately, with their own counters and delegate.
 */
#include "session/ProductPanelData.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "session/DataManager.h"
#include "session/ProductCategoryManager.h"
#include "shell/ExtensionMethods.h"

#include <utility>

namespace app {

ProductPanelData& ProductPanelData::Instance() {
    return engine::RunContext::Get<ProductPanelData>();
}

// The dependent filters are cleared directly, because their setters would call the panel for each
// changed one. The lifestyle is kept. With no listener only module changes, and the page and the
// other filters keep what they held.
void ProductPanelData::Module(const std::string& value) {
    if (module == value) return;
    module = value;
    if (!OnValueChange) return;
    brand.clear();
    function.clear();
    page = 0;
    search.clear();
    SelectItem[CategoryType::Module] = value;
}

// Page and field are set before the call, so a panel that builds its query inside OnValueChange
// gets the new value. A repeated value returns early and leaves the page where it is.
void ProductPanelData::SetQueryValue(CategoryType type, std::string& field, const std::string& value) {
    if (field == value || !OnValueChange) return;
    page = 0;
    field = value;
    SelectItem[type] = value;
    OnValueChange(type, value);
}

void ProductPanelData::Brand(const std::string& value) {
    SetQueryValue(CategoryType::Brand, brand, value);
}
void ProductPanelData::Function(const std::string& value) {
    SetQueryValue(CategoryType::Function, function, value);
}
void ProductPanelData::LifeStyle(const std::string& value) {
    SetQueryValue(CategoryType::LifeStyle, lifeStyle, value);
}
void ProductPanelData::Search(const std::string& value) {
    SetQueryValue(CategoryType::Search, search, value);
}

std::string ProductPanelData::ZHModule() const {
    if (module == "C3") return "装饰物";
    if (module == "C4") return "家具";
    // Any other code ends here, not just "C8"; so does an empty module.
    return "固装定制";
}

const std::map<std::string, std::shared_ptr<const engine::Sprite>>& ProductPanelData::Icons() {
    // The optional records that loading was tried, so a missing picture is logged once and not
    // looked for again.
    if (!icons) {
        icons.emplace();
        for (const auto& [code, path] : {std::pair{"C3", "Sprites/ProductPanel/icon_shipin"},
                                         {"C4", "Sprites/ProductPanel/icon_jiaju"},
                                         {"C8", "Sprites/ProductPanel/icon_jiazhuangdingzhi"}}) {
            if (auto sprite = engine::Resources::LoadSprite(path))
                (*icons)[code] = std::move(sprite);
            else
                engine::Debug::LogError(std::string("the module icon ") + path + " is missing");
        }
    }
    return *icons;
}

const std::vector<std::string>& ProductPanelData::AllBrand() {
    // Rebuilt on each call because the filter's module may have changed. The returned reference is
    // to this same list, so a caller that needs the old content must copy it.
    allBrands.clear();
    for (const app::brand& each : ProductCategoryManager::Instance().GetSortBrands())
        allBrands.push_back(each.identify);
    return allBrands;
}

ProductListQuery ProductPanelData::ListQuery() {
    const ProductCategoryManager& filter = ProductCategoryManager::Instance();
    ProductListQuery query;
    query.Page = page;
    query.Limit = limit;
    query.Search = search;
    // Ids are resolved in the filter's current module, while ZHModule uses the module stored here,
    // so the two must agree for the names to fit the query.
    query.LifeStyleName = filter.GetLifeStyleName(lifeStyle, false);
    query.ZHModule = ZHModule();
    query.Brand = brand;
    if (brand.empty()) query.AllBrand = AllBrand();
    query.FunctionName = filter.GetFunctionName(function, false);
    return query;
}

void ProductPanelData::StoreValues(bool isbrand, const std::string& brandValue, bool isfunction,
                                   const std::string& functionValue, bool issearch,
                                   const std::string& searchValue, bool islifestyle,
                                   const std::string& lifeStyleValue) {
    // A flag with an empty text clears that filter; a text without its flag is ignored.
    if (isbrand) brand = brandValue;
    if (isfunction) function = functionValue;
    if (issearch) search = searchValue;
    if (islifestyle) lifeStyle = lifeStyleValue;
}

void ProductPanelData::SomeValueChange(bool ismodel, const std::string& moduleValue, bool isbrand,
                                       const std::string& brandValue, bool isfunction,
                                       const std::string& functionValue, bool issearch,
                                       const std::string& searchValue, bool islifestyle,
                                       const std::string& lifeStyleValue) {
    page = 0;
    if (ismodel) module = moduleValue;
    StoreValues(isbrand, brandValue, isfunction, functionValue, issearch, searchValue, islifestyle,
                lifeStyleValue);
    // Called once after all values are stored, so the panel doesn't reload on a half-changed set.
    // The text is empty because several filters may have changed, and the panel has to read them
    // from here.
    if (OnValueChange) OnValueChange(CategoryType::Some, std::string());
}

void ProductPanelData::ChangeSomeValue(bool, const std::string&, bool isbrand, const std::string& brandValue,
                                       bool isfunction, const std::string& functionValue, bool issearch,
                                       const std::string& searchValue, bool islifestyle,
                                       const std::string& lifeStyleValue) {
    StoreValues(isbrand, brandValue, isfunction, functionValue, issearch, searchValue, islifestyle,
                lifeStyleValue);
}

void ProductPanelData::CleanWhenExit() {
    isInitFinish = false;
    Clean();
    CleanSelectItem();
}

void ProductPanelData::AddSelectItem(CategoryType type, const std::string& value) {
    SelectItem[type] = value;
}

std::string ProductPanelData::GetSelectItem(CategoryType type) const {
    // Looked up with find, so asking for an unset type adds no entry. The caller can't tell an
    // unset type from a stored empty text.
    const auto found = SelectItem.find(type);
    return found == SelectItem.end() ? std::string() : found->second;
}

void ProductPanelData::CleanSelectItem() {
    SelectItem.clear();
}

// The fields are written directly, so no panel is told and the page stays as it was. With
// replaceModule "1" the query opens on "C4"; any other value, even an empty one, gives "C3".
bool ProductPanelData::SetReplaceModlelInfo() {
    if (replaceCategory.empty()) return false;
    function = replaceCategory;
    // The module code, which every lookup and the list's module name are keyed by.
    module = replaceModule == "1" ? "C4" : "C3";
    AddSelectItem(CategoryType::Module, module);
    AddSelectItem(CategoryType::Function, function);
    return true;
}

void ProductPanelData::CleanReplaceModlelInfo() {
    replaceCategory.clear();
    replaceModule.clear();
}

void ProductPanelData::CleanCustomData() {
    // A total above 0 lets the first request past the check in GetCustomData; the real total comes
    // with the reply.
    custom_pagetotal = 1000;
    custom_page = 0;
}

void ProductPanelData::GetCustomData() {
    if (custom_page >= custom_pagetotal) {
        if (ProductItemCustomDataChangeDelegate) ProductItemCustomDataChangeDelegate(2, {});
        return;
    }
    DataManager* hub = DataManager::Instance();
    if (!hub) {
        engine::Debug::LogError("ProductPanelData: no session to ask for the user's customised products");
        return;
    }
    hub->CreateInterface()->getcustombyUserid(hub->user_id, custom_page, limit, {}, [this](const Json* val) {
        InitCustomData(val);
        // After a reply for page 0 of 3, InitCustomData has set the page to 0 and this makes it 1;
        // after page 2 it becomes 3, and the next call reports status 2. The delegate runs before
        // this step, so it still sees the number of the page it was given.
        ++custom_page;
    });
}

void ProductPanelData::InitCustomData(const Json* val) {
    custom_pagetotal = ExtensionMethods::GetHashtableValue(val, "page_num");
    custom_page = ExtensionMethods::GetHashtableValue(val, "page");
    std::vector<ProductItemData> products;
    const Json* list = ExtensionMethods::GetHashtableArray(val, "list");
    if (!list) list = ExtensionMethods::GetHashtable(val, "list"); // a list keyed "0", "1", ...
    if (list) {
        for (const Json& entry : *list) {
            ProductItemData product;
            product.uid = ProductItemData::NextUid();
            product.id = ExtensionMethods::GetHashtableStringValue(
                ExtensionMethods::GetHashtable(&entry, "sku_id"), "$id");
            product.type = "sku";
            product.ProductItemDataType = ProductItemDataType::Sku_Spu;
            product.brand_id = ExtensionMethods::GetHashtableStringValue(&entry, "c_brand");
            product.name = ExtensionMethods::isKeyNull(&entry, "name")
                               ? "NULL"
                               : ExtensionMethods::GetHashtableStringValue(&entry, "name");
            product.imageSrc = ExtensionMethods::GetHashtableStringValue(&entry, "picsrc");
            products.push_back(std::move(product));
        }
    }
    // The counters above are updated even when no delegate is set.
    if (!ProductItemCustomDataChangeDelegate) return;
    if (products.empty())
        ProductItemCustomDataChangeDelegate(0, std::move(products));
    else if (custom_page < custom_pagetotal)
        ProductItemCustomDataChangeDelegate(1, std::move(products));
}

void ProductPanelData::InitCategory(const Json* table, const std::string& parentIdentify) {
    // An entry is recorded before its items and becomes their parent: "a" holding "b" gives "b"
    // the parent "a". An identify that occurs twice keeps the name and parent visited last. The
    // maps are not cleared here, so several tables can be added up.
    for (const std::string& key : ExtensionMethods::GetSortKeys(table)) {
        const Json* entry = ExtensionMethods::GetHashtable(table, key);
        if (!entry) continue;
        const std::string identify = ExtensionMethods::GetHashtableStringValue(entry, "identify");
        Map_Category_ParentCategory[identify] = parentIdentify;
        Map_Category_Name[identify] = ExtensionMethods::GetHashtableStringValue(entry, "name");
        InitCategory(ExtensionMethods::GetHashtable(entry, "items"), identify);
    }
}

void ProductPanelData::InitChooseItemData(const Json* table, CategoryType type,
                                          const std::string& moduleCode) {
    if (type != CategoryType::Brand) return;
    // The module gets its map even when the table has no entries. Names from an earlier load stay
    // unless the same identify comes again.
    std::map<std::string, std::string>& names = Map_BrandIdentify_Name[moduleCode];
    for (const std::string& key : ExtensionMethods::GetSortKeys(table)) {
        const Json* entry = ExtensionMethods::GetHashtable(table, key);
        if (entry)
            names[ExtensionMethods::GetHashtableStringValue(entry, "identify")] =
                ExtensionMethods::GetHashtableStringValue(entry, "name");
    }
}

} // namespace app
