/*
 * Holds a category tree for each loaded module together with the user's current filters, and
 * answers name and membership queries from them. InitChoiceItem fills the trees one request at a
 * time; until a module's tree has arrived, queries on it give empty results. The module field
 * selects the tree that Current returns, and most lookups start there, so the same id can give
 * another answer after Module is called. Changing a filter that narrows the product list also
 * returns the page to 0.
 */
#include "session/ProductCategoryManager.h"

#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "shell/SessionHub.h"

#include <utility>

namespace app {

ProductCategoryManager& ProductCategoryManager::Instance() {
    return engine::RunContext::Get<ProductCategoryManager>();
}

// Switches the tree the lookups use; page and filters are left as they are.
void ProductCategoryManager::Module(const std::string& value) {
    module = value;
}

// A new filter value makes the old page number meaningless, so paging restarts. Setting the same
// value again returns early and keeps the page.
void ProductCategoryManager::SetFilter(std::string& field, const std::string& value) {
    if (field == value) return;
    page = 0;
    field = value;
}

void ProductCategoryManager::Brand(const std::string& value) {
    SetFilter(brand, value);
}
void ProductCategoryManager::Function(const std::string& value) {
    SetFilter(function, value);
}
void ProductCategoryManager::LifeStyle(const std::string& value) {
    SetFilter(lifeStyle, value);
}
void ProductCategoryManager::Search(const std::string& value) {
    SetFilter(search, value);
}

// Set directly, so unlike the filters above it does not touch the page.
void ProductCategoryManager::PLifeStyle(const std::string& value) {
    plifeStyle = value;
}

// Old trees are dropped at once, so lookups find nothing until the replies arrive, and pointers
// obtained from Current or GetBrandLief become invalid.
void ProductCategoryManager::InitChoiceItem(std::function<void()> Finish) {
    productCategorys.clear();
    LoadModules({"C3", "C4", "C8"}, std::move(Finish));
}

// modules: those still to load, the next one last.
void ProductCategoryManager::LoadModules(std::vector<std::string> modules, std::function<void()> Finish) {
    if (modules.empty()) {
        if (Finish) Finish();
        return;
    }
    const std::string next = std::move(modules.back());
    modules.pop_back();
    // The remaining list and Finish travel inside the callback from one request to the next;
    // mutable is needed so they can be moved out again. The captured this requires the manager to
    // outlive the request.
    GetproductCategory(next, [this, next, modules = std::move(modules),
                              Finish = std::move(Finish)](const Json* val) mutable {
        productCategory tree;
        tree.Parse(next, val);
        productCategorys[next] = std::move(tree);
        LoadModules(std::move(modules), std::move(Finish));
    });
}

// Without a session Finish is called with null before this method returns, so callers must not
// count on a later answer. LoadModules then still runs to its end.
void ProductCategoryManager::GetproductCategory(const std::string& moduleCode, Reply Finish) {
    DataManager* hub = DataManager::Instance();
    if (!hub) {
        engine::Debug::LogError("ProductCategoryManager: no session to ask for the categories of " +
                                moduleCode);
        if (Finish) Finish(nullptr);
        return;
    }
    hub->CreateInterface()->getproductcategory({}, std::move(Finish), moduleCode);
}

// Null when module is unset or its tree is not loaded.
const productCategory* ProductCategoryManager::Current() const {
    const auto found = productCategorys.find(module);
    return found == productCategorys.end() ? nullptr : &found->second;
}

productCategory* ProductCategoryManager::Current() {
    // The cast is sound because this overload is only callable on a non-const manager, whose trees
    // are not const either.
    return const_cast<productCategory*>(std::as_const(*this).Current());
}

// The app:: prefix is needed because the member brand hides the type of the same name inside the
// class.
std::vector<app::brand> ProductCategoryManager::GetSortBrands() {
    productCategory* tree = Current();
    return tree ? tree->GetSortOrderBrand() : std::vector<app::brand>{};
}

std::vector<app::function> ProductCategoryManager::GetSortFunction() {
    productCategory* tree = Current();
    return tree ? tree->GetSortOrderFunctionList() : std::vector<app::function>{};
}

// True as soon as the brand has an entry, even if that entry lists no items.
bool ProductCategoryManager::IsBrandContainLifeStyle(const std::string& brandId) const {
    return GetBrandLief(brandId) != nullptr;
}

bool ProductCategoryManager::IsContainBrand(const std::string& brandId) const {
    const productCategory* tree = Current();
    return tree && tree->brandid_keys.find(brandId) != tree->brandid_keys.end();
}

const brandLifeStyle* ProductCategoryManager::GetBrandLief(const std::string& brandId) const {
    const productCategory* tree = Current();
    if (!tree) return nullptr;
    const auto found = tree->lifestyleList.find(brandId);
    return found == tree->lifestyleList.end() ? nullptr : &found->second;
}

// An empty id and one fixed id both stand for all brands. Other ids take two steps: brandid_keys
// turns the id into a key, and brandList is indexed by that key. A miss at either step gives an
// empty name.
std::string ProductCategoryManager::GetBrandName(const std::string& brandId) const {
    if (brandId.empty() || brandId == "Lumora") return SessionHub::Language("allBrand");
    const productCategory* tree = Current();
    if (!tree) return {};
    const auto key = tree->brandid_keys.find(brandId);
    if (key == tree->brandid_keys.end()) return {};
    const auto found = tree->brandList.find(key->second);
    return found == tree->brandList.end() ? std::string() : found->second.name;
}

// Searches only the life styles of the brand now set as filter, so the result depends on Brand
// having been called. Single items win over groups, and groups over the items inside them.
// needFullName matters only for an empty id.
std::string ProductCategoryManager::GetLifeStyleName(const std::string& id, bool needFullName) const {
    if (id.empty()) return needFullName ? SessionHub::Language("allLifeStyle") : std::string();
    const brandLifeStyle* lifeStyles = GetBrandLief(brand);
    if (!lifeStyles) return {};
    if (const auto single = lifeStyles->Items_LifeStyleItem.find(id);
        single != lifeStyles->Items_LifeStyleItem.end())
        return single->second.name;
    if (const auto group = lifeStyles->Items_LifeStyle.find(id); group != lifeStyles->Items_LifeStyle.end())
        return group->second.name;
    // Items inside groups are indexed per group, so each group has to be tried in turn.
    for (const auto& [groupKey, group] : lifeStyles->Items_LifeStyle)
        if (const auto item = group.items.find(id); item != group.items.end()) return item->second.name;
    return {};
}

std::string ProductCategoryManager::GetFunctionName(const std::string& id, bool needFullName) const {
    if (id.empty()) {
        if (!needFullName) return {};
        // The wording for "everything" depends on the module, and an unlisted module gives an
        // empty text.
        if (module == "C3") return SessionHub::Language("allOrnaments");
        if (module == "C4") return SessionHub::Language("allFurniture");
        if (module == "C8") return SessionHub::Language("allCustomized");
        return {};
    }
    const productCategory* tree = Current();
    if (!tree) return {};
    // Tries the id as a category first, then as an item within one.
    if (const auto found = tree->functionList.find(id); found != tree->functionList.end())
        return found->second.name;
    for (const auto& [functionKey, category] : tree->functionList)
        if (const auto item = category.items.find(id); item != category.items.end()) return item->second.name;
    return {};
}

// Searches all loaded trees, not just the current one, and compares the item's identify field, not
// its map key. The first match wins; with no match, or nothing loaded, the answer is "C4".
std::string ProductCategoryManager::BelongTowhich(const std::string& third_classify) const {
    for (const auto& [moduleCode, tree] : productCategorys)
        for (const auto& [functionKey, category] : tree.functionList)
            for (const auto& [itemKey, item] : category.items)
                if (item.identify == third_classify) return moduleCode;
    return "C4";
}

} // namespace app
