/*
 * Supplies the catalogue tests with a small category tree and a fixture that resets the two
 * singletons they work on. A test passes the tree through Load, which files it under a module name
 * in the filter manager, and then uses the manager and the query data through the fixture's
 * references. Both objects outlive a single test, so the same reset runs before and after each
 * one.
 */
#pragma once

#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"

#include <gtest/gtest.h>

namespace catalogue_test {

using Json = app::CategoryJson;

// A furniture tree: two brands (b1 with lifestyles), a function with two items.
inline Json FurnitureTree() {
    // Brand b2 is written first but carries order 2 against 1 for b1, and it has no lifestyleList
    // entry, so the tree offers both a sorting case and a brand without lifestyles.
    return {{"brandList",
             {{"k2", {{"brand_id", "b2"}, {"identify", "Two"}, {"name", "Brand Two"}, {"order", 2}}},
              {"k1", {{"brand_id", "b1"}, {"identify", "One"}, {"name", "Brand One"}, {"order", 1}}}}},
            {"lifestyleList",
             {{"b1",
               {{"modern", {{"name", "Modern"}}},
                {"classic", {{"name", "Classic"}, {"items", {{"baroque", {{"name", "Baroque"}}}}}}}}}}},
            {"functionList",
             {{"sofa",
               {{"name", "Sofas"},
                {"items", {{"corner", {{"name", "Corner sofas"}, {"identify", "3rd-corner"}}}}}}},
              {"table", {{"name", "Tables"}}}}}};
}

// Puts a module's tree into the filter state as a load would.
inline void Load(const std::string& module, const Json& reply) {
    // The tree is parsed as a local and then moved in, so an earlier tree under the same module
    // name is replaced as a whole, not merged.
    app::productCategory tree;
    tree.Parse(module, &reply);
    app::ProductCategoryManager::Instance().productCategorys[module] = std::move(tree);
}

// Both catalogue states back at their start values, without listeners and trees.
class CatalogueTest : public testing::Test {
  protected:
    void SetUp() override {
        app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
        filter.Clean();
        filter.plifeStyle.clear();
        filter.productCategorys.clear();
        app::ProductPanelData& query = app::ProductPanelData::Instance();
        query.CleanWhenExit();
        query.OnValueChange = nullptr;
        query.ProductItemCustomDataChangeDelegate = nullptr;
        query.CleanCustomData();
        query.CleanReplaceModlelInfo();
        query.Map_Category_Name.clear();
        query.Map_Category_ParentCategory.clear();
        query.Map_BrandIdentify_Name.clear();
    }
    // Listeners set by a test may capture its locals; dropping them here keeps the singletons from
    // calling into a finished test.
    void TearDown() override { SetUp(); }

    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
    app::ProductPanelData& query = app::ProductPanelData::Instance();
};

} // namespace catalogue_test
