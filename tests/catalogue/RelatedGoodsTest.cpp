/*
 * Checks the strip of related products and the introduction card it accompanies. The strip posts a
 * batch number, the fixture's handler builds a reply for that batch, and frames run until the
 * loading indicator goes and the tiles can be compared by id. The test and the handler share the
 * reply function and the gate under a mutex, so a test can change answers or delay one while
 * requests are under way. The card's fixture builds on the strip's and covers scaling, sliding and
 * dragging, and what a tap on a backdrop closes and selects.
 */
#include "catalogue/RelatedGoods.h"

#include "catalogue/CatalogueTemplates.h"
#include "catalogue/DesdroyProductList.h"
#include "catalogue/ProductIntroduceController.h"
#include "editing/EditingTemplates.h"
#include "editing/IntroduceScroll.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/GlobalData.h"
#include "models/ModelPool.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "shell/EventManager.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

using app::ProductItem;
using app::RelatedGoods;
using engine::SceneObject;
using engine::Vector3;
using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// Related-goods entries as the server lists them: the id only under "_id"."$id".
Json Entries(int count, const std::string& prefix) {
    // The ids are the prefix and a running number: two entries with prefix "p2-" are "p2-0" and
    // "p2-1".
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"type", "sku"}, {"_id", {{"$id", prefix + std::to_string(i)}}}, {"name", prefix}});
    return list;
}

// A strip shown under a canvas against the stand-in server, whose related-goods replies come from
// `answer` (by batch asked for); `gate` can hold the next reply back.
struct RelatedGoodsTest : testing::Test {
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    // Guards `answer` and `gate`, which the test changes while the server's handler may be reading
    // them.
    std::mutex mutex;
    // Batch n brings n products whose ids name the batch, so both the number of tiles and their
    // ids tell which reply is showing: batch 3 gives "p3-0" to "p3-2".
    std::function<StandInServer::Reply(int batch)> answer = [](int batch) {
        return StandInServer::Val(
            {{"pagetotal", 3}, {"list", Entries(batch, "p" + std::to_string(batch) + "-")}});
    };
    // A default shared future is not valid, and the handler takes that to mean no waiting.
    std::shared_future<void> gate;
    SceneObject* canvas = nullptr;
    app::ProductsController* controller = nullptr;

    RelatedGoodsTest() {
        host.serverAddress = Json{{"Durrak", server.Address()}}.dump();
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}}.dump();
        host.language = "2";
        Nubo::GlobalData::GetOne();
        SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
        // The templates are registered here because the tests make the strip and the card from
        // them.
        app::RegisterShellTemplates();
        app::RegisterEditingTemplates();
        app::RegisterCatalogueTemplates();
        app::EventManager::ResetInstance();
        server.OnPath(std::string(app::Interface::Paths::RelatedGoods), [this](const std::string& body) {
            std::shared_future<void> wait;
            std::function<StandInServer::Reply(int)> reply;
            {
                // The lock covers only the copying. Waiting on the gate while holding it would
                // block the next request too, and then no later reply could overtake a slow one.
                const std::lock_guard lock(mutex);
                // Taking the gate leaves an empty one behind, so exactly one request is delayed.
                wait = std::exchange(gate, {});
                reply = answer;
            }
            // Waiting on a future that isn't valid is undefined, hence the check. The time limit
            // ends the wait if a test stops before releasing.
            if (wait.valid()) wait.wait_for(std::chrono::seconds(10));
            return reply(Json::parse(body).value("is_first", 0));
        });
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        controller = SceneObject::Create("ProductsController")->AddComponent<app::ProductsController>();
        harness.Frame();
    }
    // Drops the listeners the test registered, which may refer to its local variables.
    ~RelatedGoodsTest() override { app::EventManager::ResetInstance(); }

    // The new function serves every related-goods request from now on, unlike the gate, which is
    // used up by one.
    void Answer(std::function<StandInServer::Reply(int)> reply) {
        const std::lock_guard lock(mutex);
        answer = std::move(reply);
    }
    // Goes by path because other requests may reach the same server. The result covers the whole
    // test in the order of posting.
    std::vector<int> AskedBatches() const {
        std::vector<int> batches;
        for (const StandInServer::Posted& post : server.Posts())
            if (post.path == app::Interface::Paths::RelatedGoods)
                batches.push_back(Json::parse(post.body)["is_first"]);
        return batches;
    }
    RelatedGoods& Show() {
        RelatedGoods* strip = RelatedGoods::Show(canvas->transform(), "sku-1", "c311");
        EXPECT_NE(strip, nullptr);
        return *strip;
    }
    // Frames until the strip has its reply: the loading indicator gone.
    void Loaded(RelatedGoods& strip) {
        // Relies on the indicator being switched on as soon as a batch is asked for; otherwise
        // this would return before the reply. A failed request leaves it on, so tests of failures
        // wait for the post instead.
        ASSERT_TRUE(harness.RunUntilReal([&] { return !strip.Loading->activeSelf(); }, 5, 2));
    }
    // Skips references whose tile has been destroyed, so only tiles that still exist are listed.
    static std::vector<std::string> Shown(const RelatedGoods& strip) {
        std::vector<std::string> ids;
        for (const engine::Ref<ProductItem>& item : strip.items)
            if (item) ids.push_back(item->productItemData.id);
        return ids;
    }
};

TEST_F(RelatedGoodsTest, BatchesGoRoundThePagesAndOnlyTheLatestReplyIsShown) {
    RelatedGoods& strip = Show();
    Loaded(strip);
    // The first batch is number 1, not 0.
    ASSERT_EQ(AskedBatches(), std::vector<int>{1});
    const Json body = Json::parse(server.Posts().back().body);
    EXPECT_EQ(body["id"], "sku-1");
    EXPECT_EQ(body["third_classify"], "c311");
    EXPECT_EQ(body["type"], "sku");
    EXPECT_EQ(Shown(strip), std::vector<std::string>{"p1-0"});
    EXPECT_FALSE(strip.Empty->activeSelf());
    EXPECT_FALSE(strip.items[0]->isDownModel);
    EXPECT_EQ(strip.items[0]->transform()->parent(), strip.Item_Normal->transform()->parent());

    // With three pages the batches after the first are 2, 3 and then 1 again.
    for (int i = 0; i < 3; ++i) {
        strip.ButtoReplace->onClick.Raise();
        Loaded(strip);
    }
    EXPECT_EQ(AskedBatches(), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(Shown(strip), std::vector<std::string>{"p1-0"}) << "each batch replaces the last";
    // The frame lets the replaced tiles go before the children are counted.
    harness.Frame();
    EXPECT_EQ(strip.Item_Normal->transform()->parent()->childCount(), 3) << "the two templates and one tile";

    // A slow reply to batch 2 comes after the reply to batch 3 asked later: it is dropped.
    std::promise<void> release;
    {
        const std::lock_guard lock(mutex);
        gate = release.get_future().share();
    }
    // The strip shows batch 1 again, so this asks for batch 2, which takes the gate and waits.
    strip.OnReplace();
    // Post 5 has to reach the server before batch 3 is asked, or the gate could hold back the
    // wrong reply.
    ASSERT_TRUE(harness.RunUntilReal([&] { return AskedBatches().size() == 5; }));
    strip.OnReplace();
    // Waits for three tiles, which only batch 3 brings.
    ASSERT_TRUE(harness.RunUntilReal([&] { return Shown(strip).size() == 3; }));
    release.set_value();
    // Gives the released reply time to arrive. Had it been accepted, the two tiles of batch 2
    // would now be showing.
    harness.RunUntilReal([] { return false; }, 0.3);
    EXPECT_EQ(Shown(strip), (std::vector<std::string>{"p3-0", "p3-1", "p3-2"}));
}

TEST_F(RelatedGoodsTest, EmptyAndShortRepliesShowTheEmptyIndicatorAndSetThePages) {
    struct Case {
        const char* name;
        StandInServer::Reply reply;
        bool empty;
        std::vector<int> batches; // asked at the start and after two replaces
    } cases[] = {
        {"two pages, no list", StandInServer::Val({{"pagetotal", 2}}), true, {1, 2, 1}},
        {"two pages, empty list",
         StandInServer::Val({{"pagetotal", 2}, {"list", Json::array()}}),
         true,
         {1, 2, 1}},
        {"no page count", StandInServer::Val({{"list", Entries(2, "x")}}), false, {1, 1, 1}},
        {"page count as text",
         StandInServer::Val({{"pagetotal", "3"}, {"list", Entries(1, "x")}}),
         false,
         {1, 1, 1}},
        {"empty val", StandInServer::Val(Json::object()), true, {1, 1, 1}},
        {"no val", StandInServer::Reply{200, R"({"err":200})"}, true, {1, 1, 1}},
    };
    // A page count of 2 gives batches 1, 2, 1 even when no products come. A count that is absent
    // or sent as text is taken as one page, so batch 1 is asked each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer([reply = c.reply](int) { return reply; });
        // Posts add up over all the cases, so each case compares only the batches from here on.
        const std::size_t before = AskedBatches().size();
        RelatedGoods& strip = Show();
        Loaded(strip);
        EXPECT_EQ(strip.Empty->activeSelf(), c.empty);
        for (int i = 0; i < 2; ++i) {
            strip.OnReplace();
            Loaded(strip);
        }
        const std::vector<int> all = AskedBatches();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), c.batches);
        // The strip goes before the next case, so that it can't add requests of its own.
        engine::Destroy(strip.gameObject());
        harness.Frame();
    }
}

TEST_F(RelatedGoodsTest, AFailedRequestKeepsTheLoadingIndicatorUntilTheNextBatchIsAsked) {
    Answer([](int) { return StandInServer::Reply{500, "{}"}; });
    RelatedGoods& strip = Show();
    // The indicator would never go off here, so the wait is for the post.
    ASSERT_TRUE(harness.RunUntilReal([&] { return AskedBatches().size() == 1; }, 5, 5));
    EXPECT_TRUE(strip.Loading->activeSelf());
    Answer([](int) { return StandInServer::Val({{"pagetotal", 1}, {"list", Entries(1, "y")}}); });
    // No page count has arrived yet, so the next batch is number 1 again, as both entries in the
    // list show.
    strip.OnReplace();
    Loaded(strip);
    EXPECT_EQ(AskedBatches(), (std::vector<int>{1, 1}));
    EXPECT_EQ(Shown(strip), std::vector<std::string>{"y0"});
}

TEST_F(RelatedGoodsTest, ATapIsReportedOnTheBusAndTheStripTakesTheListenerAway) {
    // Set before the strip is shown, because its tiles take their download flag from the
    // controller's mode when they are made.
    controller->productItemType = app::ProductItemType::DownTip;
    RelatedGoods& strip = Show();
    Loaded(strip);
    ASSERT_EQ(strip.items.size(), 1u);
    ProductItem& tile = *strip.items[0];
    EXPECT_TRUE(tile.isDownModel) << "AR mode's tiles fetch the product first";
    // With the flag off, a tap is reported directly and needs no product fetched first.
    tile.isDownModel = false;
    tile.OnClick(); // no listener: nothing happens

    std::vector<ProductItem*> picked;
    app::EventManager::Instance().RegisterEvent(
        app::EventKey::OnRelatedGoodstItemSelect,
        [&](const std::any& item) { picked.push_back(std::any_cast<ProductItem*>(item)); });
    tile.OnClick();
    EXPECT_EQ(picked, std::vector<ProductItem*>{&tile});
    // Disabling the strip removes the bus listener and enabling it doesn't bring that back, so
    // whoever listens has to register again after the strip is shown.
    strip.gameObject()->SetActive(false);
    strip.gameObject()->SetActive(true);
    tile.OnClick();
    EXPECT_EQ(picked.size(), 1u) << "the listener went with the disabled strip";
    // Hiding and showing the strip doesn't move it on to another batch.
    EXPECT_EQ(strip.is_first, 1);
}

TEST_F(RelatedGoodsTest, TheExamplesServeTheOtherProductsOfTheModuleInBatches) {
    // Replaces the fixture's generated replies with ones made from the example products, four to a
    // batch.
    server.ServeProductDetails(harness.resourceRoot().parent_path() / "examples" / "catalogue", 4);
    RelatedGoods& strip = Show();
    Loaded(strip);
    EXPECT_EQ(strip.items.size(), 4u);
    EXPECT_GT(strip.pagetotal, 1);
    for (const engine::Ref<ProductItem>& item : strip.items)
        EXPECT_NE(item->productItemData.id, "sku-1") << "the card's own product is not related to itself";
    server.refuseProductDetails = true;
    strip.OnReplace();
    ASSERT_TRUE(harness.RunUntilReal([&] { return AskedBatches().size() == 2; }, 5, 5));
    EXPECT_TRUE(strip.Loading->activeSelf());
    // The old tiles go when the next batch is asked for, not when its reply comes, so a refused
    // request leaves the strip empty.
    EXPECT_TRUE(strip.items.empty());
}

// The card from room editing's template under a canvas on a screen of the given size.
struct CardTest : RelatedGoodsTest {
    SceneObject* card = nullptr;
    app::IntroduceScroll* scroll = nullptr;
    engine::Transform* strip = nullptr;

    void Make(int width, int height) {
        // The screen size is set before the card is made, since the card works out its scale and
        // folded position from it.
        engine::Screen::SetSize(width, height);
        card = engine::Resources::Instantiate(app::kProductIntroduceTemplate, canvas->transform());
        card->SetActive(true);
        scroll = card->GetComponentInChildren<app::IntroduceScroll>(true);
        strip = SceneObject::Create("strip")->transform();
        strip->SetParent(canvas->transform(), false);
        strip->localPosition = scroll->fololdposition;
        // The card moves this object along as it slides. A plain object at the folded position
        // stands in for the strip, so no request is needed.
        scroll->followtrans = strip;
        harness.Frame();
    }
    // A drag straight up by the pixels from the screen's centre, then below the press point, which
    // leaves the card where the upward part put it.
    void Drag(float pixels) {
        const engine::Vector2 from{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
        scroll->OnPointerDown({from, from, {}});
        scroll->OnDrag({from + engine::Vector2{0, pixels}, from, {0, pixels}});
        // The pointer ends ten pixels below the press point. For a drag of 80 the last movement is
        // therefore -90.
        scroll->OnDrag({from - engine::Vector2{0, 10}, from, {0, -pixels - 10}});
        scroll->OnPointerUp({from - engine::Vector2{0, 10}, from, {}});
    }
};

TEST_F(CardTest, StripAndSlidesScaleWithTheScreen) {
    struct Case {
        int width, height;
        // The scale is the width over 2048 and the unit height is the height over the scale: 1080
        // / 2048 = 0.52734375, and 2160 / 0.52734375 = 4096.
        float scale, unitHeight;
    } cases[] = {{2048, 1536, 1, 1536}, {1080, 2160, 0.52734375f, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Make(c.width, c.height);
        EXPECT_FLOAT_EQ(scroll->scale, c.scale);
        EXPECT_EQ(scroll->fololdposition, (Vector3{1024, -c.unitHeight * 0.5f, 0}));
        RelatedGoods& goods = Show();
        harness.Frame();
        // The strip works out its place from the aspect ratio and must agree with the card: -1024
        // * 2160 / 1080 = -2048, which is half of 4096 downwards.
        EXPECT_EQ(goods.transform()->localPosition, (Vector3{1024, -1024.0f * c.height / c.width, 0}));
        EXPECT_FLOAT_EQ(goods.transform()->localPosition.y, -c.unitHeight * 0.5f);

        // The card rises by a full screen height and the strip by the same distance, from half a
        // height below to half a height above. `PlayAnim1` is the way back and has no effect until
        // the slide has ended.
        scroll->PlayAnim();
        scroll->PlayAnim1(); // ignored while the card slides
        ASSERT_TRUE(harness.RunUntil([&] { return !scroll->isplaying; }, 10));
        EXPECT_EQ(card->transform()->localPosition, (Vector3{0, c.unitHeight, 0}));
        EXPECT_EQ(strip->localPosition, (Vector3{1024, c.unitHeight * 0.5f, 0}));
        scroll->PlayAnim1();
        ASSERT_TRUE(harness.RunUntil([&] { return !scroll->isplaying; }, 10));
        EXPECT_EQ(card->transform()->localPosition, Vector3::zero());
        EXPECT_EQ(strip->localPosition, scroll->fololdposition);
        engine::Destroy(card);
        engine::Destroy(goods.gameObject());
        harness.Frame();
    }
}

TEST_F(CardTest, AShortDragGoesBackAndALongOneSlidesTheCardUp) {
    Make(2048, 1536); // one canvas unit a pixel
    // Too short to open: the card is back at its start as soon as the pointer is up, with no
    // slide.
    Drag(80);
    EXPECT_FALSE(scroll->isplaying);
    EXPECT_EQ(card->transform()->localPosition, scroll->oldposition);
    EXPECT_EQ(strip->localPosition, scroll->fololdposition);

    // The pointer again ends below the press point, so the slide can only come from the height the
    // upward part reached.
    Drag(150);
    EXPECT_TRUE(scroll->isplaying) << "the card kept the height of the upward drag";
    ASSERT_TRUE(harness.RunUntil([&] { return !scroll->isplaying; }, 10));
    EXPECT_EQ(card->transform()->localPosition.y, 1536);
}

TEST_F(CardTest, BackdropsCloseTheCardAndReselectItsProductOnlyWhileItIsPlaced) {
    Make(2048, 1536);
    // The controller needs to know the card, since the backdrops close it and its strip through
    // shared objects and not by a direct link.
    controller->panal_ProductIntroduce = card;
    auto* pool = SceneObject::Create("ModelPool")->AddComponent<app::ModelPool>();
    SceneObject* root = SceneObject::Create("UIRoot");
    auto* ui = root->AddComponent<app::UIRoot>();
    auto* backdrop =
        card->transform()->GetChild(0)->gameObject()->AddComponent<app::ProductIntroduceController>();
    SceneObject* list = SceneObject::Create("PlacedList");
    auto* listBackdrop = SceneObject::Create("back")->AddComponent<app::DesdroyProductList>();
    // The backdrop is a child of the list, so closing the list destroys the backdrop with it.
    listBackdrop->transform()->SetParent(list->transform(), false);
    harness.Frame();

    struct Case {
        const char* name;
        bool placed;
        bool byList;
    } cases[] = {{"card, placed", true, false},
                 {"card, removed", false, false},
                 {"list, placed", true, true},
                 {"list, removed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* product = SceneObject::Create("product");
        auto* info = product->AddComponent<app::ProductsInfo>();
        info->productItemData = std::make_shared<app::ProductItemData>();
        // Being in this list is what makes a product count as placed. The pool names the product
        // in every case, so the list alone decides whether it is selected again.
        if (c.placed) controller->products.emplace_back(product->transform());
        pool->theFirstProduct = product->transform();
        SceneObject* related = SceneObject::Create("related");
        // A plain image takes the strip's place; only its removal along with the card is checked.
        controller->relatedGoods = related->AddComponent<engine::Image>();
        card->SetActive(true);
        // The button state and the selection are cleared first, so what is found afterwards was
        // set by the tap.
        ui->SetXuanfuAnNiuShow(false);
        controller->SetCurrentProduct(nullptr);

        // A Ref turns false when the list is destroyed, so it can be checked after the plain
        // pointer has become useless.
        const engine::Ref<SceneObject> panel(list);
        if (c.byList)
            listBackdrop->OnPointerClick({});
        else
            backdrop->OnPointerClick({});
        harness.Frame();
        EXPECT_FALSE(card->activeSelf());
        EXPECT_EQ(controller->CurrentProduct(), c.placed ? product->transform() : nullptr);
        EXPECT_FALSE(controller->relatedGoods) << "hiding the card takes the strip away";
        if (c.byList) {
            EXPECT_TRUE(ui->XuanfuAnNiuShow());
            EXPECT_FALSE(panel) << "the list's panel goes";
            list = SceneObject::Create("PlacedList");
            // The tap destroyed the old backdrop with its list, so the next case needs a new pair.
            listBackdrop = SceneObject::Create("back")->AddComponent<app::DesdroyProductList>();
            listBackdrop->transform()->SetParent(list->transform(), false);
        }
        // The product is deselected and taken off the list before it is destroyed, so the
        // controller carries no reference to it into the next case.
        controller->SetCurrentProduct(nullptr);
        controller->RemoveProduct(product->transform());
        engine::Destroy(product);
        harness.Frame();
    }
}

} // namespace
