/*
 * Supplies the filter tests with a small category tree, a canvas and a running engine, so that a
 * test can set the filter, open a panel and look at the result. The trees are built as JSON and
 * parsed into the shared category manager, furniture under "C4" and ornaments under "C3". A test
 * first sets the filter, then calls Open, and adds RecordChanges where change events matter.
 */
#pragma once

#include "catalogue/CatalogueTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "session/ProductCategoryManager.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace filter_test {

using Json = nlohmann::ordered_json;

// n category items "<prefix>1".."<prefix>n" whose keys are their identifies.
inline Json Items(const std::string& prefix, int n) {
    // Starting from an empty object makes n = 0 give {} and not null. The ordered JSON type keeps
    // the items in the order they are added.
    Json items = Json::object();
    for (int i = 1; i <= n; ++i)
        items[prefix + std::to_string(i)] = {
            {"identify", prefix + std::to_string(i)}, {"name", "Item " + std::to_string(i)}, {"order", i}};
    return items;
}

// Furniture with two functions (four and three items) and eight brands; brand "b1" has the
// lifestyles "nordic" and "loft" at the top and the groups "classic" (two entries, one named
// like the top-level "Nordic") and "modern" (four entries); ornaments with one function.
inline Json Tree() {
    // A brand has two names: "brand1" is its identify, "b1" its brand_id. The lifestyle table and
    // the filter use the second one.
    Json brands = Json::object();
    for (int i = 1; i <= 8; ++i)
        brands["brand" + std::to_string(i)] = {{"identify", "brand" + std::to_string(i)},
                                               {"brand_id", "b" + std::to_string(i)},
                                               {"name", "Brand " + std::to_string(i)},
                                               {"order", i}};
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array. An entry added in another shape would turn its whole level into an array.
    const Json b1 = {{"nordic", {{"name", "Nordic"}, {"order", 1}}},
                     {"classic",
                      {{"name", "Classic"},
                       {"order", 2},
                       {"items",
                        {{"classic-warm", {{"name", "Nordic"}, {"order", 1}}},
                         {"classic-cool", {{"name", "Cool classic"}, {"order", 2}}}}}}},
                     {"loft", {{"name", "Loft"}, {"order", 3}}},
                     {"modern",
                      {{"name", "Modern"},
                       {"order", 4},
                       {"items",
                        {{"m1", {{"name", "M1"}, {"order", 1}}},
                         {"m2", {{"name", "M2"}, {"order", 2}}},
                         {"m3", {{"name", "M3"}, {"order", 3}}},
                         {"m4", {{"name", "M4"}, {"order", 4}}}}}}}};
    return {
        {"brandList", brands},
        {"lifestyleList", {{"b1", b1}}},
        {"functionList",
         {{"seating", {{"identify", "seating"}, {"name", "Seating"}, {"order", 1}, {"items", Items("s", 4)}}},
          {"tables", {{"identify", "tables"}, {"name", "Tables"}, {"order", 2}, {"items", Items("t", 3)}}}}}};
}

inline Json OrnamentsTree() {
    return {
        {"functionList",
         {{"vases", {{"identify", "vases"}, {"name", "Vases"}, {"order", 1}, {"items", Items("v", 2)}}}}}};
}

// A run with the category trees loaded, the catalogue templates registered and a canvas, with the
// filter changes recorded.
struct FilterTest : testing::Test {
    // Declared first because members are built in this order: the harness has to stand before the
    // manager is fetched and the canvas created, and it is destroyed after the members below it.
    test::Harness harness;
    app::ProductCategoryManager& manager = app::ProductCategoryManager::Instance();
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    std::vector<std::pair<std::int32_t, std::string>> changes;

    FilterTest() {
        canvas->AddComponent<engine::Canvas>();
        app::RegisterCatalogueTemplates();
        const Json furniture = Tree(), ornaments = OrnamentsTree(), none = Json::object();
        manager.productCategorys["C4"].Parse("C4", &furniture);
        manager.productCategorys["C3"].Parse("C3", &ornaments);
        manager.productCategorys["C8"].Parse("C8", &none);
        // Furniture is the starting module; a test for another page sets its own before opening.
        manager.Module("C4");
    }

    // Called by the tests that need it and not by the constructor, because having a listener
    // changes behaviour: the category panel hides after a choice only if there is one.
    void RecordChanges() {
        manager.OnFilterChange.Add(
            [this](std::int32_t kind, std::string value) { changes.emplace_back(kind, std::move(value)); });
    }

    // Runs one frame so that the panel has started before the test touches it. The component must
    // sit on the template's root object, since children are not searched.
    template <class T> T& Open(const char* path) {
        engine::SceneObject* object = engine::Resources::Instantiate(path, canvas->transform());
        harness.Frame();
        return *object->GetComponent<T>();
    }
};

} // namespace filter_test
