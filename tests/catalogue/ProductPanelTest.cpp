#include "catalogue/ProductPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/GlobalData.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

using app::ProductPanel;
using engine::SceneObject;
using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// A session against the stand-in server, whose product list answers every page with two products of
// three pages; `hold` keeps the next answer back until `release`, `fail` fails the next one.
struct ProductPanelTest : testing::Test {
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    app::ProductPanelData& query = app::ProductPanelData::Instance();
    std::atomic<bool> hold = false, fail = false;
    std::promise<void> release;

    ProductPanelTest() {
        host.serverAddress = Json{{"Durrak", server.Address()}}.dump();
        // A photo session without a photo: the hub itself sends nothing.
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}}.dump();
        host.language = "2";
        Nubo::GlobalData::GetOne();
        SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
        harness.Frame();
        query.CleanWhenExit();
        query.isInitFinish = true;
        server.OnPath(std::string(app::Interface::Paths::ProductList),
                      [this, released = release.get_future().share()](const std::string& body) {
                          if (hold.exchange(false)) released.wait_for(std::chrono::seconds(10));
                          if (fail.exchange(false)) return StandInServer::Reply{500, "{}"};
                          const Json page = Json::parse(body)["page"];
                          return StandInServer::Val(
                              {{"pagetotal", 3},
                               {"page", page},
                               {"count", 40},
                               {"list", Json::array({{{"id", "p1"}}, {{"id", "p2"}}})}});
                      });
    }
    ~ProductPanelTest() override {
        query.OnValueChange = nullptr;
        query.CleanWhenExit();
    }

    // The panel with its list: a scroll view over a content taller than itself that holds the tiles.
    ProductPanel& MakePanel() {
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        SceneObject* object = SceneObject::Create("ProductPanel");
        object->transform()->SetParent(canvas->transform(), false);
        SceneObject* view = SceneObject::Create("ScrollRect_Product");
        view->transform()->SetParent(object->transform(), false);
        engine::RectTransform::Of(*view).SetSizeDelta({400, 300});
        SceneObject* content = SceneObject::Create("Content");
        content->transform()->SetParent(view->transform(), false);
        engine::RectTransform::Of(*content).SetSizeDelta({400, 1000});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->content = &engine::RectTransform::Of(*content);
        auto* panel = object->AddComponent<ProductPanel>();
        panel->ScrollRect_Product = scroll;
        panel->ProductControler = content->transform();
        panel->Init();
        return *panel;
    }

    std::vector<StandInServer::Posted> Posts() const { return server.Posts(); }
    Json LastBody() const { return Json::parse(server.Posts().back().body); }
    // A tenth of a second of real time, for a request that must not come.
    void Settle() {
        harness.RunUntilReal([] { return false; }, 0.1);
    }
    // The first page is shown.
    void Loaded(ProductPanel& panel, std::size_t requests) {
        ASSERT_TRUE(harness.RunUntilReal([&] { return Posts().size() == requests && panel.finishOnePage; }));
        ASSERT_EQ(panel.productList.size(), 2u);
    }
};

TEST_F(ProductPanelTest, AQueryChangeEmptiesTheListAndAsksForTheFirstPageOfTheQuery) {
    ProductPanel& panel = MakePanel();
    ASSERT_TRUE(query.OnValueChange);
    Loaded(panel, 1);
    EXPECT_EQ(LastBody()["page"], 0);
    const SceneObject* firstTile = panel.productList[0].get();
    EXPECT_EQ(firstTile->transform()->parent(), panel.ProductControler.get());

    panel.ScrollRect_Product->SetNormalizedPosition({0, 0});
    query.Page(1);
    query.Brand("b1");
    EXPECT_TRUE(panel.productList.empty());
    EXPECT_FLOAT_EQ(panel.ScrollRect_Product->normalizedPosition().y, 1);
    harness.Frame();
    EXPECT_EQ(panel.ProductControler->childCount(), 0);

    Loaded(panel, 2);
    const Json body = LastBody();
    EXPECT_EQ(body["page"], 0);
    EXPECT_EQ(body["limit"], 15);
    EXPECT_EQ(body["brand"], "b1");
    EXPECT_EQ(body["module"], "家具");
    EXPECT_FALSE(body.contains("brands"));
    Settle();
    EXPECT_EQ(Posts().size(), 2u);
    EXPECT_EQ(panel.ProductControler->childCount(), 2);
}

TEST_F(ProductPanelTest, AReloadDuringAPageLoadStartsNoSecondRequest) {
    ProductPanel& panel = MakePanel();
    Loaded(panel, 1);

    // Waiting for the category tree: the one request carries the last query.
    query.isInitFinish = false;
    query.Brand("b1");
    EXPECT_TRUE(panel.productList.empty());
    query.Brand("b2");
    for (int i = 0; i < 3; ++i)
        harness.Frame();
    EXPECT_EQ(Posts().size(), 1u);
    query.isInitFinish = true;
    Loaded(panel, 2);
    EXPECT_EQ(LastBody()["brand"], "b2");

    // Sent and not yet answered.
    hold = true;
    query.Brand("b3");
    ASSERT_TRUE(harness.RunUntilReal([&] { return Posts().size() == 3; }));
    query.Brand("b4");
    EXPECT_TRUE(panel.productList.empty());
    Settle();
    EXPECT_EQ(Posts().size(), 3u);
    release.set_value();
    Loaded(panel, 3);
    EXPECT_EQ(LastBody()["brand"], "b3");
    Settle();
    EXPECT_EQ(Posts().size(), 3u);
}

TEST_F(ProductPanelTest, AFailedOrCutShortLoadLeavesThePanelReadyForTheNext) {
    ProductPanel& panel = MakePanel();
    fail = true;
    ASSERT_TRUE(harness.RunUntilReal([&] { return Posts().size() == 1 && panel.finishOnePage; }));
    EXPECT_TRUE(panel.productList.empty());

    query.isInitFinish = false;
    query.Brand("b1");
    EXPECT_FALSE(panel.finishOnePage);
    panel.gameObject()->SetActive(false);
    EXPECT_TRUE(panel.finishOnePage);
    panel.gameObject()->SetActive(true);
    query.isInitFinish = true;
    query.Brand("b2");
    Loaded(panel, 2);
    EXPECT_EQ(LastBody()["brand"], "b2");

    // Without a session nothing can be sent, and the load ends at once.
    engine::Destroy(app::DataManager::Instance()->gameObject());
    harness.Frame();
    query.Brand("b3");
    harness.Frame();
    EXPECT_TRUE(panel.finishOnePage);
    EXPECT_EQ(Posts().size(), 2u);
}

} // namespace
