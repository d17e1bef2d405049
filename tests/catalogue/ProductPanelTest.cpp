/*
 * Runs the product panel against a local server that answers its product-list posts, and checks
 * what it sends, which tiles it ends up with and what it hands over on closing. A test changes the
 * shared query or raises a filter event, the panel posts a request, the handler in the fixture
 * builds the reply, and frames run until the post count and the panel's finished flag agree. The
 * query, the category manager and the event manager are singletons that outlive a test, so the
 * fixture resets them at both ends. A second fixture adds category trees, so that the header chips
 * and the sub-panels can be driven through their own buttons.
 */
#include "catalogue/ProductPanel.h"

#include "catalogue/CatalogueTemplates.h"
#include "catalogue/PanelBrandLiefStyle.h"
#include "catalogue/PanelSelectFunction.h"
#include "catalogue/PanelSerach.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/GlobalData.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "session/ResourceManager.h"
#include "shell/EventManager.h"
#include "shell/ShellTemplates.h"
#include "tests/catalogue/FilterFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <any>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

using app::ProductItem;
using app::ProductPanel;
using engine::SceneObject;
using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// How the stand-in server answers the next product-list request.
enum class Answer { Pages, NoVal, NoPages, NoProducts, NoList, Fail, Undescribable };

// A catalogue made from its template, against the stand-in server's product list: 40 products of
// the asked brand, 15 a page. `hold` keeps the next answer back until `release`.
struct ProductPanelTest : testing::Test {
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    app::ProductPanelData& query = app::ProductPanelData::Instance();
    // `hold` and `next` are set by the test and taken by the request handler, which can block
    // while the test keeps running frames, hence the atomics.
    std::atomic<bool> hold = false;
    std::atomic<Answer> next = Answer::Pages;
    // A promise can be fulfilled once, so a test can hold back one answer; after
    // `release.set_value()` a later `hold` would no longer wait.
    std::promise<void> release;
    // An empty optional means the close event came without an argument, which keeps a plain close
    // distinct from one that carried a tile pointer.
    std::vector<std::optional<ProductItem*>> closes; // what each close handed over

    // The host's address, session and language are in place before GlobalData and DataManager are
    // made, so they are there for whatever those read on creation.
    ProductPanelTest() {
        host.serverAddress = Json{{"Durrak", server.Address()}}.dump();
        // A photo session without a photo: the hub itself sends nothing.
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}}.dump();
        host.language = "2";
        Nubo::GlobalData::GetOne();
        SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
        harness.Frame();
        app::RegisterCatalogueTemplates();
        // Reset comes before registering: it drops listeners left by an earlier test, and done
        // afterwards it would drop this one too.
        app::EventManager::ResetInstance();
        app::EventManager::Instance().RegisterEvent(
            app::EventKey::OnProductPanelClose, [this](const std::any& tile) {
                closes.push_back(tile.has_value() ? std::optional(std::any_cast<ProductItem*>(tile))
                                                  : std::nullopt);
            });
        // The query may still carry an earlier test's values. With `isInitFinish` true the panel
        // sends at once; tests that need it to wait for the category tree set it to false.
        query.CleanWhenExit();
        query.isInitFinish = true;
        // `get_future` may be called once per promise, so the handler keeps a shared future, which
        // also lets the lambda be copied into a std::function.
        server.OnPath(std::string(app::Interface::Paths::ProductList), [this,
                                                                        released =
                                                                            release.get_future().share()](
                                                                           const std::string& body) {
            // `exchange` takes the hold, so one request waits and those after it pass. The
            // ten-second limit keeps a test that never releases from hanging.
            if (hold.exchange(false)) released.wait_for(std::chrono::seconds(10));
            const Json asked = Json::parse(body);
            // Taking the answer puts `Pages` back, so a special answer serves one request and the
            // reload after it gets products again.
            switch (next.exchange(Answer::Pages)) {
            case Answer::Fail:
                return StandInServer::Reply{500, "{}"};
            case Answer::NoVal:
                return StandInServer::Reply{200, R"({"err":200})"};
            case Answer::NoPages:
                return StandInServer::Val({{"pagetotal", 0}, {"page", 0}});
            case Answer::NoProducts:
                return StandInServer::Val({{"pagetotal", 1}, {"page", 0}, {"count", 0}});
            // The count promises five products but the list itself is missing, so the panel can't
            // rely on the count alone.
            case Answer::NoList:
                return StandInServer::Val({{"pagetotal", 1}, {"page", 0}, {"count", 5}});
            // The middle entry has no type. The count still says 3, so the panel ends with fewer
            // tiles than were announced.
            case Answer::Undescribable:
                return StandInServer::Val({{"pagetotal", 1},
                                           {"page", 0},
                                           {"count", 3},
                                           {"list", Json::array({{{"id", "a"}, {"type", "sku"}},
                                                                 {{"id", "no-type"}},
                                                                 {{"id", "c"}, {"type", "sku"}}})}});
            case Answer::Pages:
                break;
            }
            // Indexing a const Json needs the key to exist, so each product-list request must
            // carry `page` and `limit`; the brand may be absent and then reads as empty.
            const int page = asked["page"], limit = asked["limit"];
            Json list = Json::array();
            // With a limit of 15, page 2 runs from 30 to min(40, 45) and gives ten products. Page
            // 3 would start at 45, so its list is empty while the count stays 40.
            for (int i = page * limit; i < std::min(40, (page + 1) * limit); ++i)
                list.push_back({{"id", asked.value("brand", "") + "-" + std::to_string(i)}, {"type", "sku"}});
            return StandInServer::Val({{"pagetotal", 3}, {"page", page}, {"count", 40}, {"list", list}});
        });
    }
    ~ProductPanelTest() override {
        // A hold still set here was never taken by a request; releasing it means a late request
        // won't wait out the limit.
        if (hold) release.set_value();
        // The callback is cleared before the query is cleaned, so the clean-up can't call into
        // this test's panel.
        query.OnValueChange = nullptr;
        query.CleanWhenExit();
        app::ProductCategoryManager::Instance().Clean();
        app::EventManager::ResetInstance();
    }

    // The canvas comes first because the panel is shown under its transform. The check is an
    // EXPECT since gtest's ASSERT macros need a function that returns void.
    ProductPanel& Show() {
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        ProductPanel* panel = ProductPanel::Show(canvas->transform(), app::ProductItemType::Normal);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    std::size_t Posts() const { return server.Posts().size(); }
    // Reads the newest post whatever its path, and needs at least one to have been made.
    Json LastBody() const { return Json::parse(server.Posts().back().body); }
    // A tenth of a second of real time, for a request that must not come.
    void Settle() {
        // The condition is never true, so frames run for the whole time and a stray request gets
        // the chance to show up in the post count.
        harness.RunUntilReal([] { return false; }, 0.1);
    }
    // The load that makes `requests` in all has ended with `tiles` tiles.
    void Loaded(ProductPanel& panel, std::size_t requests, std::size_t tiles) {
        // Both halves are needed: the finished flag can still be true from the load before, and
        // the post count is already right while the tiles are being made. `requests` counts from
        // the start of the test, so an extra request makes the wait fail as well.
        ASSERT_TRUE(harness.RunUntilReal([&] { return Posts() == requests && panel.finishOnePage; }));
        ASSERT_EQ(panel.productList.size(), tiles);
    }
    // Needs at least one tile. The id comes from the entry the server sent, which starts with the
    // brand asked for, so it tells which query the list belongs to.
    static std::string FirstId(const ProductPanel& panel) {
        return panel.productList.front()->GetComponent<ProductItem>()->data.value("id", "");
    }
    // Calls the panel's handler directly with the tile, without a pointer event.
    void Tap(ProductPanel& panel, std::size_t index) {
        panel.OnClick_ProductItem(*panel.productList[index]->GetComponent<ProductItem>());
    }
};

// Three loads bring the list to 15, 30 and 40 tiles. The load indicator stays on between pages
// while more products are due and goes off once all 40 are there.
TEST_F(ProductPanelTest, PagesToTheEndThenShowsTheBannerWithoutAskingAgain) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    EXPECT_EQ(LastBody()["page"], 0);
    EXPECT_EQ(LastBody()["limit"], 15);
    EXPECT_EQ(panel.productList[0]->transform()->parent(), panel.ProductControler.get());
    EXPECT_TRUE(panel.LoadPanel->activeSelf());
    engine::ScrollRect& scroll = *panel.ScrollRect_Product->GetComponent<engine::ScrollRect>();

    // The result tells whether the no-more banner was shown. It is false here because a request
    // goes out, and false again on the next line because that request is still under way.
    EXPECT_FALSE(panel.AddElement(scroll));
    EXPECT_FALSE(panel.AddElement(scroll)); // one page at a time
    Loaded(panel, 2, 30);
    EXPECT_EQ(LastBody()["page"], 1);
    EXPECT_TRUE(panel.LoadPanel->activeSelf());
    EXPECT_FALSE(panel.AddElement(scroll));
    Loaded(panel, 3, 40);
    EXPECT_EQ(LastBody()["page"], 2);
    EXPECT_FALSE(panel.LoadPanel->activeSelf());
    // No brand was set, so the ids start at "-0"; the later pages were added behind the first one
    // rather than replacing it.
    EXPECT_EQ(FirstId(panel), "-0");

    // Past the last page: the server says so once, then the banner comes back on every scroll end.
    EXPECT_FALSE(panel.AddElement(scroll));
    // The fourth request asks for a page beyond the last and adds no tiles. Its reply is what sets
    // `islast`.
    Loaded(panel, 4, 40);
    EXPECT_TRUE(panel.islast);
    EXPECT_TRUE(panel.NoMoreObject->activeSelf());
    // The banner hides itself, so it must be gone before the next scroll end can be seen to bring
    // it back.
    harness.Advance(2.1);
    EXPECT_FALSE(panel.NoMoreObject->activeSelf());
    // With `islast` set the call returns true and sends nothing, which the unchanged count of four
    // posts confirms.
    EXPECT_TRUE(panel.AddElement(scroll));
    EXPECT_TRUE(panel.NoMoreObject->activeSelf());
    Settle();
    EXPECT_EQ(Posts(), 4u);
}

// Each round loads a normal page, then gets one odd answer, then a normal page again. What matters
// is that the odd answer still ends the load; otherwise the last reload would never be sent.
TEST_F(ProductPanelTest, AnEmptyOrFailedLoadLeavesThePanelReadyForTheNext) {
    struct Case {
        Answer answer;
        bool empty; // the empty notice shows
    };
    for (const Case& c :
         {Case{Answer::NoVal, true}, Case{Answer::NoPages, true}, Case{Answer::NoProducts, true},
          Case{Answer::NoList, true}, Case{Answer::Fail, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        ProductPanel& panel = Show();
        Loaded(panel, Posts() + 1, 15);
        // Set after the first load has ended, so that the brand change takes the special answer
        // and not the panel's opening request.
        next = c.answer;
        const std::size_t before = Posts();
        // The post count makes the brand differ from the one before, so the query really changes:
        // "b1" in the first round, "b4" in the second, after three posts and the new panel's own.
        query.Brand("b" + std::to_string(before));
        Loaded(panel, before + 1, 0);
        // A failed request leaves the list empty too, but it does not count as an empty result, so
        // the notice stays hidden.
        EXPECT_EQ(panel.EmptyObject->activeSelf(), c.empty);
        EXPECT_FALSE(panel.LoadPanel->activeSelf());
        query.Brand("again");
        Loaded(panel, before + 2, 15);
        EXPECT_FALSE(panel.EmptyObject->activeSelf());
        // The old panel is destroyed and given a frame before the next round, because every
        // round's panel works from the same query.
        engine::Destroy(panel.gameObject());
        harness.Frame();
    }
}

TEST_F(ProductPanelTest, AnEntryThatCannotBeDescribedGetsNoTile) {
    next = Answer::Undescribable;
    ProductPanel& panel = Show();
    Loaded(panel, 1, 2);
    // The child count shows that the skipped entry left no half-made object behind, which the tile
    // list alone wouldn't tell.
    EXPECT_EQ(panel.ProductControler->childCount(), 2);
    EXPECT_EQ(FirstId(panel), "a");
    EXPECT_EQ(panel.productList[1]->GetComponent<ProductItem>()->data.value("id", ""), "c");
    // Two tiles were made of a count of three, and still the panel doesn't act as if another page
    // were due.
    EXPECT_FALSE(panel.LoadPanel->activeSelf());
}

TEST_F(ProductPanelTest, AReplyThatComesWhileHiddenReloadsOnTheNextShowing) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // The hold is set before the brand changes, so the request caused by that change is the one
    // kept back.
    hold = true;
    query.Brand("b1");
    // Waits for the post alone: the load can't end while its answer is held, so `Loaded` would
    // time out here.
    ASSERT_TRUE(harness.RunUntilReal([&] { return Posts() == 2; }));
    panel.Close();
    release.set_value();
    ASSERT_TRUE(harness.RunUntilReal([&] { return panel.finishOnePage; }));
    // The reply ended the load but made no tiles, since the panel was hidden when it came. The
    // next showing therefore has to ask for page 0 again.
    EXPECT_TRUE(panel.productList.empty());
    EXPECT_FALSE(panel.LoadPanel->activeSelf());

    panel.gameObject()->SetActive(true);
    Loaded(panel, 3, 15);
    EXPECT_EQ(LastBody()["brand"], "b1");
    EXPECT_EQ(LastBody()["page"], 0);

    // Hidden while waiting for the category tree, and a change while hidden: the next showing loads.
    query.isInitFinish = false;
    query.Brand("b2");
    // The load has begun though nothing was posted: it waits for `isInitFinish`. Closing ends that
    // wait, so the flag turning true later sends nothing from a hidden panel.
    EXPECT_FALSE(panel.finishOnePage);
    panel.Close();
    EXPECT_TRUE(panel.finishOnePage);
    query.isInitFinish = true;
    Settle();
    EXPECT_EQ(Posts(), 3u);
    panel.gameObject()->SetActive(true);
    Loaded(panel, 4, 15);
    EXPECT_EQ(FirstId(panel), "b2-0");
    panel.Close();
    query.Brand("b3");
    Settle();
    EXPECT_EQ(Posts(), 4u);
    panel.gameObject()->SetActive(true);
    Loaded(panel, 5, 15);
    EXPECT_EQ(FirstId(panel), "b3-0");

    // Without a session nothing can be sent, and the load ends at once.
    engine::Destroy(app::DataManager::Instance()->gameObject());
    harness.Frame();
    query.Brand("b4");
    harness.Frame();
    EXPECT_TRUE(panel.finishOnePage);
    EXPECT_FALSE(panel.LoadPanel->activeSelf());
    EXPECT_EQ(Posts(), 5u);
}

TEST_F(ProductPanelTest, ATapHandsTheTileOverOnceAndTheNextShowingGivesFreshRecords) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // The pointer stays usable across the close, because hiding the panel keeps its tiles.
    ProductItem* tapped = panel.productList[3]->GetComponent<ProductItem>();
    Tap(panel, 3);
    Tap(panel, 4); // within the close's delay: ignored
    // A pick closes the panel after a short delay. By now that has passed, and the one close
    // recorded carries tile 3, not tile 4.
    harness.Advance(0.2);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], std::optional(tapped));
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.ProductItemSelect.get(), nullptr);

    // Read before the panel is shown again, since that showing replaces the record behind each
    // tile.
    const std::int64_t uid = tapped->productItemData.uid;
    panel.gameObject()->SetActive(true);
    harness.Frame();
    ASSERT_EQ(panel.productList.size(), 15u);
    const std::int64_t first = panel.productList[0]->GetComponent<ProductItem>()->productItemData.uid;
    EXPECT_NE(tapped->productItemData.uid, uid);
    // The new records are numbered in tile order: if the first tile got 100, the fourth has 103.
    // The tiles are the same and nothing was asked of the server.
    EXPECT_EQ(tapped->productItemData.uid, first + 3);
    Settle();
    EXPECT_EQ(Posts(), 1u);

    // The close button hands over nothing.
    panel.Button_Close->onClick.Raise();
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[1], std::nullopt);
}

TEST_F(ProductPanelTest, ASearchStaysAfterAPlainCloseAndGoesAfterAPick) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // The text is stored in the manager as well as announced, because the pick further down has to
    // clear it both there and in the query.
    app::ProductCategoryManager::Instance().Search("lamp");
    app::ProductCategoryManager::Instance().OnSearch.Raise("lamp");
    Loaded(panel, 2, 15);
    EXPECT_EQ(LastBody()["search"], "lamp");

    panel.Close();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], std::nullopt);
    panel.gameObject()->SetActive(true);
    Settle();
    EXPECT_EQ(Posts(), 2u);
    EXPECT_EQ(panel.productList.size(), 15u);

    // Raising the same text again still reloads, although the query's search hasn't changed.
    app::ProductCategoryManager::Instance().OnSearch.Raise("lamp");
    Loaded(panel, 3, 15);
    Tap(panel, 0);
    harness.Advance(0.2);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_TRUE(closes[1].has_value());
    // A pick ends the search in the query and in the category manager. The list on hand then no
    // longer fits, so the next showing loads page 0.
    EXPECT_EQ(query.Search(), "");
    EXPECT_EQ(app::ProductCategoryManager::Instance().Search(), "");
    panel.gameObject()->SetActive(true);
    Loaded(panel, 4, 15);
    EXPECT_EQ(LastBody()["search"], "");
    EXPECT_EQ(LastBody()["page"], 0);
}

TEST_F(ProductPanelTest, AReloadNeverShowsTheOldQuerysProducts) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);

    // Waiting for the category tree: the one request carries the last query.
    query.isInitFinish = false;
    query.Brand("b1");
    query.Brand("b2");
    for (int i = 0; i < 3; ++i)
        harness.Frame();
    EXPECT_EQ(Posts(), 1u);
    query.isInitFinish = true;
    Loaded(panel, 2, 15);
    EXPECT_EQ(FirstId(panel), "b2-0");
    EXPECT_EQ(LastBody()["module"], "家具");
    EXPECT_FALSE(LastBody().contains("brands"));

    // A change goes back to the top.
    engine::RectTransform& content = *panel.ScrollRect_Product->GetComponent<engine::ScrollRect>()->content;
    // Simulates a list scrolled down. The position is checked right after the change with no frame
    // between, so the reset happens within the change itself.
    content.SetAnchoredPosition({0, 500});
    query.Brand("b2a");
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0);
    Loaded(panel, 3, 15);

    // Sent and not yet answered: no second request until the old one is back, and its reply is dropped.
    hold = true;
    query.Brand("b3");
    ASSERT_TRUE(harness.RunUntilReal([&] { return Posts() == 4; }));
    query.Brand("b4");
    // The old tiles go as soon as the query changes, not when the new reply arrives.
    EXPECT_TRUE(panel.productList.empty());
    Settle();
    EXPECT_EQ(Posts(), 4u);
    release.set_value();
    // Post 4 was for "b3" and its reply made no tiles; post 5 follows only once that reply is in.
    Loaded(panel, 5, 15);
    EXPECT_EQ(LastBody()["brand"], "b4");
    EXPECT_EQ(LastBody()["page"], 0);
    EXPECT_EQ(FirstId(panel), "b4-0");

    // Answered and its tiles still being made: they go, and the new query's page 0 comes.
    query.Brand("b5");
    // Tiles are made over more than one frame, so there is a moment when some exist and the load
    // is still unfinished. The change to "b6" has to fall into that moment.
    ASSERT_TRUE(harness.RunUntilReal([&] { return Posts() == 6 && !panel.productList.empty(); }));
    ASSERT_FALSE(panel.finishOnePage);
    query.Brand("b6");
    EXPECT_TRUE(panel.productList.empty());
    // Exactly 15 tiles means that none of those still to be made for "b5" were added after the
    // list was cleared.
    Loaded(panel, 7, 15);
    EXPECT_EQ(FirstId(panel), "b6-0");
    EXPECT_TRUE(panel.finishOnePage);
}

TEST_F(ProductPanelTest, AFilterChangeHandsOnlyWhatFitsTheModuleToTheQuery) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
    // The members are written directly and the event is raised afterwards, so the panel sees all
    // four choices in one change.
    filter.module = "C3";
    filter.brand = "not-in-module";
    filter.lifeStyle = "l1";
    filter.function = "f1";
    // Stands for a list already scrolled to a later page; a filter change must start again from
    // page 0.
    query.Page(2);
    panel.EmptyObject->SetActive(true);
    // The arguments don't matter: the panel takes the choices from the manager. The brand and the
    // style don't belong to the module and are emptied, while the function goes through.
    filter.OnFilterChange.Raise(0, "ignored");
    EXPECT_FALSE(panel.EmptyObject->activeSelf());
    EXPECT_EQ(filter.Brand(), "");
    EXPECT_EQ(filter.LifeStyle(), "");
    EXPECT_EQ(query.Module(), "C3");
    EXPECT_EQ(query.Function(), "f1");
    EXPECT_FALSE(panel.needRefsh);
    Loaded(panel, 2, 15);
    const Json body = LastBody();
    EXPECT_EQ(body["page"], 0);
    // The module goes out under its Chinese name, not its code, and an emptied brand is left out
    // of the body. An emptied search, by contrast, is sent as an empty string.
    EXPECT_EQ(body["module"], "装饰物");
    EXPECT_FALSE(body.contains("brand"));
}

TEST_F(ProductPanelTest, TheTabsInTheWorksOnlyShowAToastUnderTheUIRoot) {
    // The templates are registered before the UIRoot is made from its path, and the root must
    // exist for the toast to have a parent.
    app::RegisterShellTemplates();
    engine::Transform* root = engine::Resources::Instantiate("Prefabs/UIRoot")->transform();
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    for (const engine::Ref<engine::Button>& tab :
         {panel.Btn_Customized, panel.Btn_Collection, panel.Btn_UseHistory}) {
        const int before = root->childCount();
        tab->onClick.Raise();
        ASSERT_EQ(root->childCount(), before + 1);
        // The new child is the last one, at the old count's index. A Ref is kept because it turns
        // false once the toast is destroyed, which a plain pointer couldn't show.
        engine::Ref<SceneObject> toast(root->GetChild(before)->gameObject());
        EXPECT_EQ(toast->GetComponentInChildren<engine::Text>()->text, "功能开发中，敬请期待");
        harness.Advance(1.1);
        EXPECT_FALSE(toast);
    }
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.productList.size(), 15u);
    Settle();
    EXPECT_EQ(Posts(), 1u);
}

TEST_F(ProductPanelTest, ASubPanelIsMadeOnFirstUseAndOneThatCannotBeMadeIsReported) {
    ProductPanel& panel = Show();
    constexpr const char* kPath = "Prefabs/ProductPanel/Panel_Sreach";
    {
        // Registering the path again replaces the template, here with one that throws. The panel
        // must catch that, log the path and leave the sub-panels' parent hidden.
        engine::Resources::RegisterTemplate(kPath,
                                            [](SceneObject&) { throw std::runtime_error("not built"); });
        test::LogCapture log;
        panel.Search();
        EXPECT_TRUE(log.contains("\"Prefabs/ProductPanel/Panel_Sreach\" could not be made"));
        EXPECT_FALSE(panel.PrefabController->gameObject()->activeSelf());
    }
    // The other tests' fixtures register the real one again.
    engine::Resources::RegisterTemplate(kPath, [](SceneObject&) {});
    // The earlier failure isn't remembered: with a template that works, the same call makes the
    // sub-panel.
    panel.Search();
    SceneObject* search = panel.Panel_Sreach();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(panel.PrefabController->gameObject()->activeSelf());
    EXPECT_EQ(search->transform()->parent(), panel.PrefabController.get());
    // Removing hides the object and keeps it, which is why opening it again gives the same
    // pointer.
    panel.RemovePrefab(app::PrefabType::Search);
    EXPECT_FALSE(panel.PrefabController->gameObject()->activeSelf());
    EXPECT_FALSE(search->activeSelf());
    panel.Search();
    EXPECT_EQ(panel.Panel_Sreach(), search); // made once
    EXPECT_TRUE(search->activeSelf());
}

// The category trees of the filter tests, furniture shown: the sub-panels have chips to offer.
struct CatalogueWiringTest : ProductPanelTest {
    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();

    CatalogueWiringTest() {
        SceneObject::Create("ResourceManager")->AddComponent<app::ResourceManager>();
        const Json furniture = filter_test::Tree(), ornaments = filter_test::OrnamentsTree();
        filter.productCategorys["C4"].Parse("C4", &furniture);
        filter.productCategorys["C3"].Parse("C3", &ornaments);
        // Filter and query start on the same module, so a later difference between them is a
        // choice not yet committed. No panel is showing yet, so setting the query sends nothing.
        filter.Module("C4");
        query.Module("C4");
    }
    static std::string ChipText(const engine::Ref<engine::Button>& chip) {
        return chip->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
    }
};

TEST_F(CatalogueWiringTest, PastTheLineTheChipRowTakesTheCategoryChipsPlace) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // Goes past the line, back and past it again, so both directions are covered. The callback is
    // called directly with no real scrolling.
    for (const bool over : {true, false, true}) {
        panel.ScrollRect_Product->OnScrollOverLimit(over);
        EXPECT_EQ(panel.Filteritems->gameObject()->activeSelf(), over);
        EXPECT_EQ(panel.BtnFunction->activeSelf(), !over);
        EXPECT_EQ(panel.toTop->gameObject()->activeSelf(), over);
    }
    EXPECT_TRUE(panel.FilteritemsTwo->gameObject()->activeSelf());
}

TEST_F(CatalogueWiringTest, ACategoryPickReloadsFromTheTopAndTheChipsShowIt) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // Changing the page alone doesn't reload, as the single post further down shows. The pick must
    // put it back to 0.
    query.Page(2);
    panel.BtnFunction->GetComponent<engine::Button>()->onClick.Raise();
    harness.Frame();
    auto* popup = panel.Panel_SelectFunction()->GetComponent<app::PanelSelectFunction>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->productPanel.get(), &panel);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());

    // Another module's tab, then the close button: only the module is put back, nothing loads.
    filter.Module("C3");
    // The query still holds "C4", and closing takes the filter back to it.
    popup->Button_Close->onClick.Raise();
    EXPECT_EQ(filter.Module(), "C4");
    EXPECT_FALSE(panel.PrefabController->gameObject()->activeSelf());
    Settle();
    EXPECT_EQ(Posts(), 1u);

    panel.Filteritems->BtnFunction->onClick.Raise(); // the scrolled header's chip opens it too
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    // The pop-up hides within the call, while the reload follows over later frames.
    popup->OnFunctionChange("s2");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    Loaded(panel, 2, 15);
    const Json body = LastBody();
    EXPECT_EQ(body["page"], 0);
    // `GetFunctionName` gives two forms: with false the name sent to the server, with true the one
    // shown on the chips.
    EXPECT_EQ(body["category"], filter.GetFunctionName("s2", false));
    EXPECT_EQ(query.Function(), "s2");
    const std::string shown = filter.GetFunctionName("s2", true);
    EXPECT_EQ(panel.BtnFunction->GetComponentInChildren<engine::Text>(true)->text, shown);
    EXPECT_EQ(ChipText(panel.Filteritems->BtnFunction), shown);
}

TEST_F(CatalogueWiringTest, TheBrandPanelsCloseCommitsAPickAndUndoesAnythingElse) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // Chosen in the filter, never committed: a close without a pick puts the query's back.
    filter.Brand("b1");
    filter.LifeStyle("nordic");
    panel.FilteritemsTwo->BtnBrandAll->onClick.Raise();
    harness.Frame();
    // Held as a Ref because this sub-panel is destroyed on closing, unlike the category and search
    // ones, which are hidden and kept.
    engine::Ref<SceneObject> opened(panel.Panel_Brand_LiefStyle());
    auto* brands = opened->GetComponent<app::PanelBrandLiefStyle>();
    ASSERT_NE(brands, nullptr);
    brands->BtnClose->onClick.Raise();
    harness.Frame();
    EXPECT_FALSE(opened); // made anew for each opening
    EXPECT_FALSE(panel.PrefabController->gameObject()->activeSelf());
    EXPECT_EQ(filter.Brand(), "");
    EXPECT_EQ(filter.LifeStyle(), "");
    Settle();
    EXPECT_EQ(Posts(), 1u);

    // A brand picked, then the close button: the pick goes to the list.
    panel.FilteritemsTwo->BtnBrand->onClick.Raise();
    harness.Frame();
    // Fetched again: the component from the first opening went with its object.
    brands = panel.Panel_Brand_LiefStyle()->GetComponent<app::PanelBrandLiefStyle>();
    // The pick is only announced here; the close button after it carries the brand to the query
    // and starts the load.
    filter.OnBrandChange.Raise("b2");
    brands->BtnClose->onClick.Raise();
    Loaded(panel, 2, 15);
    EXPECT_EQ(LastBody()["brand"], "b2");
    EXPECT_EQ(FirstId(panel), "b2-0");
    EXPECT_EQ(query.Brand(), "b2");
    EXPECT_TRUE(panel.FilteritemsTwo->BtnBrand->gameObject()->activeSelf());
    EXPECT_EQ(ChipText(panel.FilteritemsTwo->BtnBrand), filter.GetBrandName("b2"));
    // The two brand chips swap places: once a brand is chosen, the one naming it replaces the
    // general one.
    EXPECT_FALSE(panel.FilteritemsTwo->BtnBrandAll->gameObject()->activeSelf());
}

TEST_F(CatalogueWiringTest, ASearchReloadsClosesTheSubPanelAndItsChipClearsIt) {
    ProductPanel& panel = Show();
    Loaded(panel, 1, 15);
    // Reached from the category pop-up's search button.
    panel.OnFunction();
    harness.Frame();
    SceneObject* popup = panel.Panel_SelectFunction();
    // The search button hides the category pop-up and opens the search sub-panel in its place, so
    // the shared parent stays active.
    popup->GetComponent<app::PanelSelectFunction>()->Button_Search->onClick.Raise();
    EXPECT_FALSE(popup->activeSelf());
    SceneObject* search = panel.Panel_Sreach();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->activeInHierarchy());
    harness.Frame();

    search->GetComponent<app::PanelSerach>()->InputFieldonValueChanged("lamp");
    EXPECT_FALSE(search->activeSelf());
    EXPECT_FALSE(panel.PrefabController->gameObject()->activeSelf());
    Loaded(panel, 2, 15);
    EXPECT_EQ(LastBody()["search"], "lamp");
    EXPECT_EQ(LastBody()["page"], 0);
    const engine::Ref<engine::Button>& chip = panel.FilteritemsTwo->BtnSearch;
    EXPECT_TRUE(chip->gameObject()->activeSelf());
    // The chip's text is the search followed by four spaces, so a comparison with the bare text
    // would fail.
    EXPECT_EQ(ChipText(chip), "lamp    ");

    // Tapping the chip clears the search in the filter and the query, reloads and hides the chip.
    chip->onClick.Raise();
    Loaded(panel, 3, 15);
    EXPECT_EQ(LastBody()["search"], "");
    EXPECT_EQ(filter.Search(), "");
    EXPECT_FALSE(chip->gameObject()->activeSelf());
}

} // namespace
