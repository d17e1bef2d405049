#include "session/ProductPanelData.h"

#include "engine/render/Sprite.h"
#include "framework/net/Connection.h"
#include "session/Bridging.h"
#include "session/DataManager.h"
#include "tests/session/CatalogueFixture.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Harness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace catalogue_test {
namespace {

using app::CategoryType;
using app::ProductPanelData;

// Adds a recording listener to the catalogue fixture. Tests start without one and call Listen when
// they need it, because several query methods behave differently once OnValueChange is set.
class ProductPanelDataTest : public CatalogueTest {
  protected:
    void Listen() {
        query.OnValueChange = [this](CategoryType type, const std::string& value) {
            heard.emplace_back(type, value);
        };
    }
    // Events in the order they arrived. The inherited SetUp does not know this list, so tests that
    // call SetUp again in a loop must clear it themselves.
    std::vector<std::pair<CategoryType, std::string>> heard;
};

// Each setter goes through three stages. With no listener the new value is dropped and page and
// selection stay. With a listener an unchanged value does nothing. A changed value is stored, sets
// the page back to 0, is recorded as the selected item and is told to the panel exactly once.
TEST_F(ProductPanelDataTest, QueryValuesChangeOnlyWhileAPanelListens) {
    struct Case {
        CategoryType type;
        std::function<void(const std::string&)> set;
        // A pointer to member lets the loop read the very field its setter writes, without going
        // through the getter of the same name.
        std::string ProductPanelData::*value;
    };
    ProductPanelData& q = query;
    const std::vector<Case> cases = {
        {CategoryType::Brand, [&](const std::string& v) { q.Brand(v); }, &ProductPanelData::brand},
        {CategoryType::Function, [&](const std::string& v) { q.Function(v); }, &ProductPanelData::function},
        {CategoryType::LifeStyle, [&](const std::string& v) { q.LifeStyle(v); },
         &ProductPanelData::lifeStyle},
        {CategoryType::Search, [&](const std::string& v) { q.Search(v); }, &ProductPanelData::search},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Every case needs a fresh query with no listener. Otherwise the second case would still
        // have the listener of the first, and its "no listener" stage would fail.
        SetUp();
        heard.clear();
        // The page can be set without a listener. Starting from 4 makes both outcomes visible: it
        // stays at 4 when a value is ignored and drops to 0 when one is taken.
        query.Page(4);
        c.set("new");
        EXPECT_EQ(query.*c.value, "") << "no listener";
        EXPECT_EQ(query.Page(), 4);
        EXPECT_TRUE(query.SelectItem.empty());

        Listen();
        c.set("");
        EXPECT_EQ(query.Page(), 4) << "the same value";
        EXPECT_TRUE(heard.empty());
        c.set("new");
        EXPECT_EQ(query.*c.value, "new");
        EXPECT_EQ(query.Page(), 0);
        EXPECT_EQ(query.GetSelectItem(c.type), "new");
        EXPECT_EQ(heard, (std::vector<std::pair<CategoryType, std::string>>{{c.type, "new"}}));
    }
}

// Unlike the four setters above, Module stores its value with or without a listener. The listener
// decides whether brand, function and search are emptied, the page goes back to 0 and the module
// is recorded as selected. The style survives in both cases, and no event is sent.
TEST_F(ProductPanelDataTest, ANewModuleClearsTheOtherValuesOnlyWhileAPanelListens) {
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        SetUp();
        heard.clear();
        // The values are filled in with ChangeSomeValue because the single setters would ignore
        // them while nobody listens.
        query.ChangeSomeValue(false, "", true, "b1", true, "sofa", true, "oak", true, "modern");
        query.Page(2);
        if (listening) Listen();
        query.Module("C3");
        EXPECT_EQ(query.Module(), "C3");
        EXPECT_EQ(query.Brand(), listening ? "" : "b1");
        EXPECT_EQ(query.Function(), listening ? "" : "sofa");
        EXPECT_EQ(query.Search(), listening ? "" : "oak");
        EXPECT_EQ(query.LifeStyle(), "modern");
        EXPECT_EQ(query.Page(), listening ? 0 : 2);
        EXPECT_EQ(query.GetSelectItem(CategoryType::Module), listening ? "C3" : "");
        EXPECT_TRUE(heard.empty());
    }
}

// The arguments come in pairs of flag and value, in the order module, brand, function, search,
// style. A value whose flag is false is left out, so the function keeps "old" and "ignored" is
// never stored.
TEST_F(ProductPanelDataTest, AHandOverStoresTheFlaggedValuesFromPageZero) {
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        SetUp();
        heard.clear();
        if (listening) Listen();
        query.ChangeSomeValue(false, "", true, "old", true, "old", false, "", false, "");
        query.Page(3);
        query.SomeValueChange(true, "C8", true, "b2", false, "ignored", true, "oak", true, "modern");
        EXPECT_EQ(query.Module(), "C8");
        EXPECT_EQ(query.Brand(), "b2");
        EXPECT_EQ(query.Function(), "old");
        EXPECT_EQ(query.Search(), "oak");
        EXPECT_EQ(query.LifeStyle(), "modern");
        EXPECT_EQ(query.Page(), 0);
        // A single event of type Some, with empty text, stands for the whole batch instead of one
        // event per value.
        const std::vector<std::pair<CategoryType, std::string>> told = {{CategoryType::Some, ""}};
        // Without a listener the values are stored all the same, and the expected list is empty.
        EXPECT_EQ(heard, listening ? told : decltype(told){});

        // ChangeSomeValue leaves the module, the page and the panel alone.
        heard.clear();
        query.Page(5);
        query.ChangeSomeValue(true, "C3", true, "b3", true, "table", false, "", false, "");
        EXPECT_EQ(query.Module(), "C8");
        EXPECT_EQ(query.Brand(), "b3");
        EXPECT_EQ(query.Function(), "table");
        EXPECT_EQ(query.Search(), "oak");
        EXPECT_EQ(query.Page(), 5);
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(ProductPanelDataTest, TheListRequestReadsTheQueryWithTheFilterStatesNames) {
    // A code the query does not know, here X1, gets the same name as C8.
    const std::vector<std::pair<std::string, std::string>> modules = {
        {"C3", "装饰物"}, {"C4", "家具"}, {"C8", "固装定制"}, {"X1", "固装定制"}};
    for (const auto& [module, name] : modules) {
        query.module = module;
        EXPECT_EQ(query.ZHModule(), name) << module;
    }

    // The filter state needs the tree of module C4 first, since the request takes its display
    // names from there: "corner" becomes "Corner sofas" and "baroque" becomes "Baroque".
    Load("C4", FurnitureTree());
    // The filter has a brand of its own. The request has to follow the query, whose brand is
    // emptied on the next line, so b1 must not show up in it.
    filter.Brand("b1");
    query.SomeValueChange(true, "C4", true, "", true, "corner", true, "oak", true, "baroque");
    query.Page(2);
    app::ProductListQuery all = query.ListQuery();
    EXPECT_EQ(all.Page, 2);
    EXPECT_EQ(all.Limit, 15);
    EXPECT_EQ(all.Search, "oak");
    EXPECT_EQ(all.LifeStyleName, "Baroque");
    EXPECT_EQ(all.ZHModule, "家具");
    // An empty brand means every brand: Brand stays empty, and AllBrand lists the names from the
    // filter state, which are also kept in allBrands. With one brand chosen, as b2 below, AllBrand
    // is empty instead.
    EXPECT_EQ(all.Brand, "");
    EXPECT_EQ(all.AllBrand, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(query.allBrands, all.AllBrand);
    EXPECT_EQ(all.FunctionName, "Corner sofas");

    query.ChangeSomeValue(false, "", true, "b2", false, "", false, "", false, "");
    const app::ProductListQuery one = query.ListQuery();
    EXPECT_EQ(one.Brand, "b2");
    EXPECT_TRUE(one.AllBrand.empty());
}

TEST_F(ProductPanelDataTest, AReplacementOpensOnTheProductsModuleCode) {
    // With no replacement pending the call returns false and leaves the module at C4 and the
    // selection untouched.
    EXPECT_FALSE(query.SetReplaceModlelInfo());
    EXPECT_EQ(query.Module(), "C4");
    EXPECT_TRUE(query.SelectItem.empty());

    // Only "1" leads to furniture, C4. Other codes, the empty one included, lead to C3, so a
    // category alone is enough to start a replacement.
    const std::vector<std::pair<std::string, std::string>> cases = {{"1", "C4"}, {"2", "C3"}, {"", "C3"}};
    for (const auto& [replaceModule, module] : cases) {
        SCOPED_TRACE(replaceModule);
        // Category and module are set anew in each round, so no case depends on what the one
        // before it left pending.
        query.ReplaceCategory("corner");
        query.ReplaceModule(replaceModule);
        EXPECT_TRUE(query.SetReplaceModlelInfo());
        EXPECT_EQ(query.Function(), "corner");
        EXPECT_EQ(query.Module(), module);
        EXPECT_EQ(query.ZHModule(), module == "C4" ? "家具" : "装饰物");
        EXPECT_EQ(query.GetSelectItem(CategoryType::Module), module);
        EXPECT_EQ(query.GetSelectItem(CategoryType::Function), "corner");
    }
    query.CleanReplaceModlelInfo();
    EXPECT_EQ(query.replaceCategory + query.replaceModule, "");
}

TEST_F(ProductPanelDataTest, LeavingTheApplicationResetsTheQueryButNotTheFilter) {
    test::Harness run; // the host bridge resets the scene state too
    // The listener has to be in place before the values are set, because Brand("b2") below would
    // be ignored without one.
    Listen();
    query.isInitFinish = true;
    query.SomeValueChange(true, "C3", true, "b", true, "f", true, "s", true, "l");
    query.Brand("b2");
    query.Page(6);
    filter.Brand("kept");
    // The query is not called directly. The exit message travels through the bridge, which shows
    // that the query is hooked up to it.
    app::Bridging::CallIosMethod("ExitTolka", "");
    EXPECT_FALSE(query.isInitFinish);
    EXPECT_EQ(query.Module(), "C4");
    EXPECT_EQ(query.Brand() + query.Function() + query.Search() + query.LifeStyle(), "");
    EXPECT_EQ(query.Page(), 0);
    EXPECT_TRUE(query.SelectItem.empty());
    EXPECT_EQ(filter.Brand(), "kept");
}

// Status 1 comes with products, 0 means there were none and 2 means that the last page has been
// passed. A reply for a page beyond the total produces no report at all.
TEST_F(ProductPanelDataTest, CustomisedProductPagesReportTheirStatus) {
    std::vector<std::pair<int, std::vector<app::ProductItemData>>> reports;
    query.ProductItemCustomDataChangeDelegate = [&](int status, std::vector<app::ProductItemData> products) {
        reports.emplace_back(status, std::move(products));
    };
    // At the end nothing is sent and the receiver hears of it.
    query.custom_page = query.custom_pagetotal = 1000;
    query.GetCustomData();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 2);
    EXPECT_TRUE(reports[0].second.empty());

    // The second entry is malformed on purpose: its sku_id is text where a table is expected, and
    // it has no name or picture.
    const Json entries =
        Json::array({{{"sku_id", {{"$id", "s1"}}}, {"c_brand", 7}, {"name", "Desk"}, {"picsrc", "d.png"}},
                     {{"sku_id", "not a table"}}});
    struct Case {
        const char* page;
        Json val;
        int status; // -1: no report
        int page_num;
        int current;
    };
    // Replies vary in form: page_num may be text or a number, and the list may be an array or an
    // object with numbered keys. Page 1 of 1 lies past the end because page 0 was the only one, so
    // its entries are not reported although the counters are still taken over. A missing reply
    // sets both counters to 0 and reports status 0, as an empty page does.
    const std::vector<Case> cases = {
        {"a page", {{"page_num", "3"}, {"page", 1}, {"list", entries}}, 1, 3, 1},
        {"a list keyed by number", {{"page_num", 3}, {"page", 0}, {"list", {{"0", entries[0]}}}}, 1, 3, 0},
        {"an empty page", {{"page_num", 3}, {"page", 2}, {"list", Json::array()}}, 0, 3, 2},
        {"no list", {{"page_num", 1}, {"page", 0}}, 0, 1, 0},
        {"a page past the total", {{"page_num", 1}, {"page", 1}, {"list", entries}}, -1, 1, 1},
        {"no reply", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        reports.clear();
        // The null value in the last case stands for no reply and is handed over as a null
        // pointer, not as a JSON null.
        query.InitCustomData(c.val.is_null() ? nullptr : &c.val);
        EXPECT_EQ(query.custom_pagetotal, c.page_num);
        EXPECT_EQ(query.custom_page, c.current);
        std::vector<int> statuses;
        for (const auto& report : reports)
            statuses.push_back(report.first);
        EXPECT_EQ(statuses, c.status < 0 ? std::vector<int>{} : std::vector<int>{c.status});
    }

    reports.clear();
    const Json page = {{"page_num", 2}, {"page", 0}, {"list", entries}};
    query.InitCustomData(&page);
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<app::ProductItemData>& products = reports[0].second;
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, "s1");
    EXPECT_EQ(products[0].type, "sku");
    EXPECT_EQ(products[0].ProductItemDataType, app::ProductItemDataType::Sku_Spu);
    // The brand arrives as the number 7 and is stored as text.
    EXPECT_EQ(products[0].brand_id, "7");
    EXPECT_EQ(products[0].name, "Desk");
    EXPECT_EQ(products[0].imageSrc, "d.png");
    // The malformed entry is kept as a product, so the count still matches the page. It has no id
    // or picture, and "NULL" takes the place of its name.
    EXPECT_EQ(products[1].id, "");
    EXPECT_EQ(products[1].name, "NULL");
    EXPECT_EQ(products[1].imageSrc, "");
    // Uids are drawn while the list is read, so they rise in list order.
    EXPECT_LT(products[0].uid, products[1].uid);
}

TEST_F(ProductPanelDataTest, CategoryAndBrandNamesAreMappedByIdentify) {
    // The keys "2", "10" and "x" only mark positions; the maps are keyed by identify. Nested items
    // are followed, so "corner" gets "sofa" as its parent, while top-level entries get the name
    // passed in, "root". An entry that is no table is skipped.
    const Json categories = {{"2",
                              {{"identify", "sofa"},
                               {"name", "Sofas"},
                               {"items", {{"1", {{"identify", "corner"}, {"name", "Corner"}}}}}}},
                             {"10", {{"identify", "table"}, {"name", "Tables"}}},
                             {"x", "not a table"}};
    query.InitCategory(&categories, "root");
    EXPECT_EQ(query.Map_Category_Name, (std::map<std::string, std::string>{
                                           {"sofa", "Sofas"}, {"corner", "Corner"}, {"table", "Tables"}}));
    EXPECT_EQ(query.Map_Category_ParentCategory,
              (std::map<std::string, std::string>{{"sofa", "root"}, {"corner", "sofa"}, {"table", "root"}}));

    const Json brands = {{"a", {{"identify", "One"}, {"name", "Brand One"}}}};
    // The same data is ignored under another category type. Only Brand fills the map, first by
    // module code and then by identify.
    query.InitChooseItemData(&brands, CategoryType::Function, "C4");
    EXPECT_TRUE(query.Map_BrandIdentify_Name.empty());
    query.InitChooseItemData(&brands, CategoryType::Brand, "C4");
    EXPECT_EQ(query.Map_BrandIdentify_Name.at("C4").at("One"), "Brand One");
}

// The query is a singleton that outlives the test, and the delegate set below captures a local by
// reference. It is removed, and the page counters are cleaned, before the session itself is taken
// down.
class CustomDataRequestTest : public session_test::SessionTest {
  protected:
    void TearDown() override {
        ProductPanelData& query = ProductPanelData::Instance();
        query.ProductItemCustomDataChangeDelegate = nullptr;
        query.CleanCustomData();
        session_test::SessionTest::TearDown();
    }
};

TEST_F(CustomDataRequestTest, TheNextPageIsAskedForAndCountedOn) {
    // A photo session without a photo: the start-up sends nothing of its own.
    app::DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u7"}});
    harness().Frame();
    Nubo::Connection::ServerConnect(); // this server's map, whatever an earlier test connected to
    Nubo::Connection::GetConnection().setUserInfo("u7", "", "", "ck", "token");
    hub->user_id = "u7";
    Json asked;
    // The handler keeps the request for the checks below and answers with page 2 of 4, holding one
    // product.
    server.OnCommand("busercollection", "getcustombyUserid", [&](const Json& message) {
        asked = message["val"];
        const Json val = {{"page_num", 4}, {"page", 2}, {"list", {{{"sku_id", {{"$id", "s9"}}}}}}};
        return testing_support::StandInServer::Message(
            {{"cmd", "busercollection"}, {"subcmd", "getcustombyUserid"}, {"err", 200}, {"val", val}});
    });
    ProductPanelData& query = ProductPanelData::Instance();
    std::vector<std::pair<int, std::size_t>> reports;
    query.ProductItemCustomDataChangeDelegate = [&](int status, std::vector<app::ProductItemData> products) {
        reports.emplace_back(status, products.size());
    };
    query.custom_page = 2;
    query.GetCustomData();
    // The reply comes back over the connection, so the test waits for it. ASSERT stops here on a
    // timeout, before the checks read a request that never arrived.
    ASSERT_TRUE(Until([&] { return !reports.empty(); }));
    EXPECT_EQ(asked["user_id"], "u7");
    EXPECT_EQ(asked["page"], 2);
    EXPECT_EQ(asked["limit"], 15);
    EXPECT_EQ(reports, (std::vector<std::pair<int, std::size_t>>{{1, 1}}));
    EXPECT_EQ(query.custom_pagetotal, 4);
    // InitCustomData alone leaves custom_page at the page of the reply, as the table of cases
    // above shows. The step from 2 to 3 belongs to GetCustomData, so the next call asks for the
    // following page.
    EXPECT_EQ(query.custom_page, 3);
}

TEST_F(ProductPanelDataTest, EachModuleHasItsIconFromTheResources) {
    const auto& icons = query.Icons();
    EXPECT_EQ(icons.size(), 3u);
    // The first two checks are ASSERTs because at() throws for a missing module, and a sprite
    // without a texture has nothing left to measure.
    for (const char* module : {"C3", "C4", "C8"}) {
        ASSERT_TRUE(icons.contains(module)) << module;
        ASSERT_TRUE(icons.at(module)->texture) << module;
        EXPECT_GT(icons.at(module)->rect.width, 0) << module;
    }
    EXPECT_FALSE(icons.contains("C9"));
    EXPECT_EQ(query.Icons().at("C4"), icons.at("C4")) << "made once";
}

} // namespace
} // namespace catalogue_test
