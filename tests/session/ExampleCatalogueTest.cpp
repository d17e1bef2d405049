// The stand-in server's catalogue, read from the examples' folder: the category trees and the paged,
// filtered product list, asked directly and through the catalogue's own requests.
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "tests/session/SessionFixture.h"

#include <httplib.h>
#include <set>

using session_test::Json;
using testing_support::StandInServer;

namespace {

std::filesystem::path Catalogue() {
    return engine::Resources::Root().parent_path() / "examples" / "catalogue";
}

// Parses without an error handler, so a missing or malformed file throws and fails the test that
// asked for it.
Json Stored(const char* file) {
    std::ifstream in(Catalogue() / file);
    return Json::parse(in);
}

// The reply to one product-list query; none when the server refuses it.
Json Page(const StandInServer& server, const std::string& body) {
    // A transport failure and a status other than 200 both come back as null, which is how a test
    // tells a refusal from an empty list.
    httplib::Client client(server.Address());
    const auto reply = client.Post("/fennick/common/new_product_list", body, "application/json");
    if (!reply || reply->status != 200) return nullptr;
    return Json::parse(reply->body, nullptr, false)["val"];
}

// Products carry their id either as a plain "id" or as a nested "_id"/"$id" pair. The page's order
// is kept, because the filter checks compare whole sequences.
std::vector<std::string> Ids(const Json& page) {
    std::vector<std::string> ids;
    for (const Json& product : page["list"])
        ids.push_back(product.contains("id") ? product["id"] : product["_id"]["$id"]);
    return ids;
}

// The module must exist in categories.json: the lookup is on a const value, which cannot insert a
// missing key.
std::vector<std::string> Brands(const char* module) {
    std::vector<std::string> identifies;
    const Json categories = Stored("categories.json");
    for (const auto& [key, brand] : categories[module]["tree"]["brandList"].items())
        identifies.push_back(brand["identify"]);
    return identifies;
}

TEST(ExampleCatalogue, PagesTheFurnitureAndFiltersIt) {
    StandInServer server;
    server.ServeCatalogue(Catalogue());
    // The base query of the test. Each check below copies it and changes the copy, so no page or
    // filter leaks into the next check.
    const Json furniture = {{"module", "家具"}, {"brands", Brands("C4")}, {"limit", 15}};

    std::set<std::string> seen;
    int count = 0;
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        Json query = furniture;
        query["page"] = page;
        const Json reply = Page(server, query.dump());
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["page"], page);
        EXPECT_EQ(reply["pagetotal"], 3);
        count = reply["count"];
        // The first two pages are full and the last holds the rest: a count of 42 would leave 12.
        // Three pages of 15 also cap the count at 45.
        EXPECT_EQ(reply["list"].size(), page < 2 ? 15u : static_cast<std::size_t>(count - 30));
        // insert reports false for an id already seen, so a product repeated on a later page is
        // named in the failure.
        for (const std::string& id : Ids(reply))
            EXPECT_TRUE(seen.insert(id).second) << id << " on two pages";
    }
    EXPECT_GE(count, 40);
    // With no id repeated, as many distinct ids as the count means that the pages together leave
    // no product out.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
    // Pages count from 0, so page 3 is the first past the end. It is answered with an empty list,
    // not refused.
    Json past = furniture;
    past["page"] = 3;
    EXPECT_TRUE(Page(server, past.dump())["list"].empty());

    // Each filter is stated twice, as the query the server gets and as a predicate on the stored
    // product, so the expected ids come from the file and not from the server.
    const struct {
        const char* what;
        Json query;
        std::function<bool(const Json& product)> expected;
    } filters[] = {
        {"a brand", {{"brand", "b002"}}, [](const Json& p) { return p["brand_id"] == "b002"; }},
        {"a brand among brands",
         {{"brands", {"linden"}}},
         [](const Json& p) { return p["brand_id"] == "b002"; }},
        {"a function",
         {{"category", "Seating"}},
         [](const Json& p) { return p["third_classify"] == "c311"; }},
        {"a category item",
         {{"category", "Table lamps"}},
         [](const Json& p) { return p["third_classify"] == "c341"; }},
        {"a lifestyle group",
         {{"lifestyle", "Classic"}},
         [](const Json& p) { return p["lifestyle"] == Json{"classic-warm"}; }},
        {"a search, in any case",
         {{"search", "OAK"}},
         [](const Json& p) { return p["name"].get<std::string>().starts_with("Oak "); }},
    };
    const Json all = Stored("products.json")["list"];
    for (const auto& c : filters) {
        SCOPED_TRACE(c.what);
        Json query = furniture;
        // update overwrites keys of the same name: the "brands" case replaces the furniture's
        // brands, while "brand" is added beside them.
        query.update(c.query);
        // A limit of 100 puts the matches on one page, so one reply can be compared with the full
        // expected list.
        query["limit"] = 100;
        std::vector<std::string> expected;
        // Expected ids are gathered in file order, which the server must keep. Products classified
        // c301 or c811 are left out even where the filter's predicate accepts them.
        for (const Json& product : all)
            if (c.expected(product) && product["third_classify"] != "c301" &&
                product["third_classify"] != "c811")
                expected.push_back(product.contains("id") ? product["id"] : product["_id"]["$id"]);
        // Without this, a filter that matches nothing in the file would pass against an empty
        // reply.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Ids(Page(server, query.dump())), expected);
    }

    const Json ornaments = Page(server, Json{{"module", "装饰物"}, {"brands", Brands("C3")}}.dump());
    EXPECT_EQ(ornaments["count"], 3);
    // An unknown module is a valid question with no products: zero count and zero pages, unlike
    // the malformed body below, which is refused.
    const Json unknown = Page(server, Json{{"module", "none"}}.dump());
    EXPECT_EQ(unknown["count"], 0);
    EXPECT_EQ(unknown["pagetotal"], 0);
    EXPECT_TRUE(Page(server, "not json").is_null());
}

TEST(ExampleCatalogue, AnswersTheCategoryTreeOfAModule) {
    StandInServer server;
    server.ServeCatalogue(Catalogue());
    const auto ask = [&](const Json& val) {
        const Json message = {
            {"cmd", "fennickcommon"}, {"subcmd", "productcategory"}, {"err", 0}, {"val", val}};
        httplib::Client client(server.Address());
        // The message travels as the form field "input" and is not percent-encoded, which is
        // enough for the plain module names used here.
        const auto reply =
            client.Post("/command", "input=" + message.dump(), "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? Json::parse(reply->body, nullptr, false) : Json();
    };
    const Json c8 = ask({{"module", "C8"}});
    EXPECT_EQ(c8["err"], 200);
    EXPECT_EQ(c8["val"], Stored("categories.json")["C8"]["tree"]);
    // An unknown module, a module of the wrong type and a null val are each refused inside the
    // body: the HTTP status is still 200, since ask would otherwise return null, and err is 404
    // with no val.
    for (const Json& val : {Json{{"module", "C9"}}, Json{{"module", 8}}, Json()}) {
        SCOPED_TRACE(val.dump());
        const Json refused = ask(val);
        EXPECT_EQ(refused["err"], 404);
        EXPECT_FALSE(refused.contains("val"));
    }
}

TEST(ExampleCatalogue, EveryThumbnailIsServed) {
    const Json products = Stored("products.json");
    for (const Json& product : products["list"]) {
        // A product may have no thumbnail. The others give a path relative to the folder above the
        // catalogue.
        if (product["filesrc"].is_null()) continue;
        const std::string file = product["filesrc"];
        EXPECT_TRUE(std::filesystem::is_regular_file(Catalogue().parent_path() / file)) << file;
    }
}

// The catalogue's own requests: the category trees through the channel, then list queries built by
// the query state from them.
class ExampleCatalogueSession : public session_test::SessionTest {
  protected:
    // The category manager and the panel data are singletons that outlive a test, so their state
    // is dropped before the fixture's own teardown.
    void TearDown() override {
        app::ProductCategoryManager::Instance().productCategorys.clear();
        app::ProductCategoryManager::Instance().Clean();
        app::ProductPanelData::Instance().CleanWhenExit();
        session_test::SessionTest::TearDown();
    }
    // Sends the panel's current query and runs until the reply arrives. The optional tells "no
    // reply yet" from a reply without a value, which becomes null.
    Json Ask() {
        std::optional<Json> page;
        app::Interface::Create()->getproductlist(
            app::ProductPanelData::Instance().ListQuery(),
            [&](const Json* val) { page = val ? *val : Json(); }, [](const std::string&) {});
        EXPECT_TRUE(Until([&] { return page.has_value(); }));
        return page.value_or(Json());
    }
};

TEST_F(ExampleCatalogueSession, TheQueriesOfTheCatalogueFindTheirProducts) {
    server.ServeCatalogue(Catalogue());
    Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
    CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "t"}});
    harness().Frame();
    Nubo::Connection::ServerConnect();
    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
    bool loaded = false;
    // The trees load asynchronously, and the brand and lifestyle choices below need them, so the
    // test stops here if they do not arrive.
    filter.InitChoiceItem([&] { loaded = true; });
    ASSERT_TRUE(Until([&] { return loaded; }));
    EXPECT_EQ(filter.GetSortBrands().size(), 3u);

    app::ProductPanelData& query = app::ProductPanelData::Instance();
    // No choice has been made yet, so the starting state must already give the first 15 of the
    // three furniture pages.
    const Json first = Ask();
    EXPECT_EQ(first["pagetotal"], 3);
    EXPECT_GE(first["count"], 40);
    EXPECT_EQ(first["list"].size(), 15u);

    const struct {
        const char* what;
        const char* brand;
        const char* function;
        const char* search;
        const char* lifestyle;
        int count;
    } cases[] = {
        {"a brand", "b002", "", "", "", 17},
        {"a function", "", "seating", "", "", 11},
        {"a category item", "", "dining", "", "", 11},
        {"a search", "", "", "walnut", "", 4},
        {"a lifestyle of a brand", "b001", "", "", "loft", 8},
        {"a lifestyle group", "b001", "", "", "classic", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        filter.Brand(c.brand); // whose lifestyles name the lifestyle key
        // Brand, function, search and lifestyle are set together in each case, so a choice from
        // the case before does not narrow the next one.
        query.ChangeSomeValue(false, "", true, c.brand, true, c.function, true, c.search, true, c.lifestyle);
        query.Page(0);
        // The total is compared rather than the list's length, since a case such as b002 with 17
        // products does not fit on a page of 15.
        EXPECT_EQ(Ask()["count"], c.count);
    }
}

} // namespace
