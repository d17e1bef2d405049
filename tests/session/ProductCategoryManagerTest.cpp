#include "session/ProductCategoryManager.h"

#include "framework/net/Connection.h"
#include "tests/session/CatalogueFixture.h"
#include "tests/session/SessionFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace catalogue_test {
namespace {

using app::ProductCategoryManager;

class ProductCategoryManagerTest : public CatalogueTest {};

TEST_F(ProductCategoryManagerTest, AFilterChangeStartsAgainAtPageZero) {
    using Field = std::string ProductCategoryManager::*;
    // Pairs each setter with a pointer to the field behind it, so one loop can pass the current
    // value back in and read the result directly.
    struct Case {
        const char* field;
        std::function<void(const std::string&)> set;
        Field value;
        bool resetsPage;
    };
    ProductCategoryManager& f = filter;
    const std::vector<Case> cases = {
        {"Brand", [&](const std::string& v) { f.Brand(v); }, &ProductCategoryManager::brand, true},
        {"Function", [&](const std::string& v) { f.Function(v); }, &ProductCategoryManager::function, true},
        {"LifeStyle", [&](const std::string& v) { f.LifeStyle(v); }, &ProductCategoryManager::lifeStyle,
         true},
        {"Search", [&](const std::string& v) { f.Search(v); }, &ProductCategoryManager::search, true},
        {"Module", [&](const std::string& v) { f.Module(v); }, &ProductCategoryManager::module, false},
        {"PLifeStyle", [&](const std::string& v) { f.PLifeStyle(v); }, &ProductCategoryManager::plifeStyle,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Set anew for each row, because a filter change in the row before may have put the page
        // back to 0.
        f.Page(3);
        // Setting the value a field already has is no change and must keep the page. The lambda is
        // handed a reference to the field itself.
        c.set(f.*c.value);
        EXPECT_EQ(f.Page(), 3) << "the same value";
        c.set("new");
        EXPECT_EQ(f.*c.value, "new");
        // Brand, function, lifestyle and search go back from page 3 to 0; module and plifeStyle
        // leave the page at 3.
        EXPECT_EQ(f.Page(), c.resetsPage ? 0 : 3);
    }

    // The last row left the page at 3 and the module at "new", so Clean has something to reset. It
    // puts the module back to C4 and empties four filters, but keeps PLifeStyle.
    filter.PLifeStyle("group");
    filter.Clean();
    EXPECT_EQ(filter.Page(), 0);
    EXPECT_EQ(filter.Module(), "C4");
    // The joined text is empty only if all four are.
    EXPECT_EQ(filter.Brand() + filter.Function() + filter.LifeStyle() + filter.Search(), "");
    EXPECT_EQ(filter.PLifeStyle(), "group");
}

TEST_F(ProductCategoryManagerTest, LookupsAnswerFromTheCurrentModuleAndBrand) {
    Load("C4", FurnitureTree());
    // Lifestyles are looked up within the current brand, and b1 is the one that has some.
    filter.Brand("b1");
    // Without a session the language text of a key is the key itself.
    struct Case {
        const char* lookup;
        std::function<std::string()> answer;
        std::string expected;
    };
    // In the rows with an empty key the flag decides: true gives the text for everything, such as
    // "allLifeStyle", and false gives "". An unknown key gives "" and does not fall back to the
    // text for everything.
    const std::vector<Case> cases = {
        {"brand: all", [&] { return filter.GetBrandName(""); }, "allBrand"},
        {"brand: the retailer's own", [&] { return filter.GetBrandName("Lumora"); }, "allBrand"},
        {"brand: by id", [&] { return filter.GetBrandName("b2"); }, "Brand Two"},
        {"brand: unknown", [&] { return filter.GetBrandName("k1"); }, ""},
        {"lifestyle: all, full", [&] { return filter.GetLifeStyleName("", true); }, "allLifeStyle"},
        {"lifestyle: all", [&] { return filter.GetLifeStyleName("", false); }, ""},
        {"lifestyle: single", [&] { return filter.GetLifeStyleName("modern", false); }, "Modern"},
        {"lifestyle: group", [&] { return filter.GetLifeStyleName("classic", false); }, "Classic"},
        {"lifestyle: group item", [&] { return filter.GetLifeStyleName("baroque", true); }, "Baroque"},
        {"lifestyle: unknown", [&] { return filter.GetLifeStyleName("gothic", true); }, ""},
        {"function: whole module, full", [&] { return filter.GetFunctionName("", true); }, "allFurniture"},
        {"function: whole module", [&] { return filter.GetFunctionName("", false); }, ""},
        {"function: by key", [&] { return filter.GetFunctionName("table", false); }, "Tables"},
        {"function: item", [&] { return filter.GetFunctionName("corner", false); }, "Corner sofas"},
        {"function: unknown", [&] { return filter.GetFunctionName("bed", true); }, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer(), c.expected) << c.lookup;

    // Brands are found by their id; whether one has lifestyles is a separate question, which b2
    // answers with no.
    EXPECT_TRUE(filter.IsContainBrand("b2"));
    EXPECT_FALSE(filter.IsContainBrand("k2"));
    EXPECT_TRUE(filter.IsBrandContainLifeStyle("b1"));
    EXPECT_FALSE(filter.IsBrandContainLifeStyle("b2"));
    // The next line follows the pointer, so a null has to end the test here.
    ASSERT_NE(filter.GetBrandLief("b1"), nullptr);
    EXPECT_EQ(filter.GetBrandLief("b1")->key, "b1");
    ASSERT_EQ(filter.GetSortBrands().size(), 2u);
    EXPECT_EQ(filter.GetSortBrands()[0].brand_id, "b1");
    ASSERT_EQ(filter.GetSortFunction().size(), 2u);

    filter.Brand("b2"); // a brand without lifestyles
    // The same key gave "Modern" under b1, so the answer comes from the current brand and not from
    // the whole module.
    EXPECT_EQ(filter.GetLifeStyleName("modern", true), "");

    // A module not loaded answers as an empty one.
    filter.Module("C3");
    // The ids and keys asked here were found under C4 just before. After the switch they must give
    // empty text, false, null or empty lists, and not throw for the missing tree.
    EXPECT_EQ(filter.GetBrandName("b2"), "");
    EXPECT_EQ(filter.GetFunctionName("table", true), "");
    EXPECT_FALSE(filter.IsContainBrand("b2"));
    EXPECT_EQ(filter.GetBrandLief("b1"), nullptr);
    EXPECT_TRUE(filter.GetSortBrands().empty());
    EXPECT_TRUE(filter.GetSortFunction().empty());
}

TEST_F(ProductCategoryManagerTest, TheWholeModuleHasItsOwnText) {
    // The text hangs on the module's code alone, as the test loads no tree for it. A code without
    // a text, such as C9, gives "".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C3", "allOrnaments"}, {"C4", "allFurniture"}, {"C8", "allCustomized"}, {"C9", ""}};
    for (const auto& [module, text] : cases) {
        filter.Module(module);
        EXPECT_EQ(filter.GetFunctionName("", true), text) << module;
        EXPECT_EQ(filter.GetFunctionName("", false), "") << module;
    }
}

TEST_F(ProductCategoryManagerTest, AProductBelongsToTheFirstLoadedModuleThatHasItsCategory) {
    // Loaded ahead of C4 on purpose: the first match in load order wins.
    Load("C8", {{"functionList", {{"f", {{"items", {{"i", {{"identify", "3rd-corner"}}}}}}}}}});
    Load("C4", FurnitureTree());
    EXPECT_EQ(filter.BelongTowhich("3rd-corner"), "C8");
    // The comparison is case-sensitive, so the entry in C8 does not match. C4 is also the answer
    // for a category that no tree has.
    EXPECT_EQ(filter.BelongTowhich("3RD-CORNER"), "C4");
    EXPECT_EQ(filter.BelongTowhich("nowhere"), "C4");
}

// The tree's load against the server.
class CategoryLoadTest : public session_test::SessionTest {
  protected:
    // The instance outlives the test, so its trees and filter are emptied before the base class
    // takes the session down.
    void TearDown() override {
        ProductCategoryManager::Instance().productCategorys.clear();
        ProductCategoryManager::Instance().Clean();
        session_test::SessionTest::TearDown();
    }
};

TEST_F(CategoryLoadTest, LoadsTheThreeModulesOneAfterTheOtherAndGoesOnPastAFailure) {
    // A photo session without a photo: the start-up sends nothing of its own.
    CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    Nubo::Connection::ServerConnect(); // this server's map, whatever an earlier test connected to
    std::vector<std::string> asked;
    server.OnCommand("fennickcommon", "productcategory", [&](const Json& message) {
        const std::string module = message["val"]["module"];
        asked.push_back(module);
        if (module == "C4")
            return testing_support::StandInServer::Message(
                {{"cmd", "fennickcommon"}, {"subcmd", "productcategory"}, {"err", 500}, {"errmsg", "down"}});
        // The module's code serves as the brand id, so a later check can tell which reply a tree
        // came from.
        Json tree = {{"brandList", {{"k", {{"brand_id", module}}}}}};
        return testing_support::StandInServer::Message(
            {{"cmd", "fennickcommon"}, {"subcmd", "productcategory"}, {"err", 200}, {"val", tree}});
    });
    ProductCategoryManager& filter = ProductCategoryManager::Instance();
    Load("C9", {}); // a tree of an earlier load goes
    int finished = 0;
    filter.InitChoiceItem([&] { ++finished; });
    ASSERT_TRUE(Until([&] { return finished > 0; }));
    Settle();
    // Checked after Settle, so that a second call of the callback would be counted too.
    EXPECT_EQ(finished, 1);
    // C4 fails in the middle, yet C3 is still asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"C8", "C4", "C3"}));
    std::vector<std::string> loaded;
    for (const auto& [module, tree] : filter.productCategorys)
        loaded.push_back(module);
    // The container iterates in load order; one sorted by key would give C3, C4, C8. BelongTowhich
    // relies on that order.
    EXPECT_EQ(loaded, (std::vector<std::string>{"C8", "C4", "C3"}));
    // The failed module still gets an entry, with an empty tree.
    EXPECT_TRUE(filter.productCategorys.at("C4").brandList.empty());
    // The index leads from a brand's id back to its key in the list: "k" with brand_id "C3" is
    // found as "C3" and gives "k".
    EXPECT_EQ(filter.productCategorys.at("C3").brandid_keys.at("C3"), "k");
}

} // namespace
} // namespace catalogue_test
