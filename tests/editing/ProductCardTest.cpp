#include "editing/IntroduceScroll.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GlobalData.h"
#include "session/DataManager.h"
#include "session/FileServerAddress.h"
#include "session/Interface.h"
#include "shell/SessionHub.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace app::editing_test {
namespace {

using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// A picture file of its own size, so that a test can tell which one arrived.
std::string Png(int width, int height) {
    engine::Texture2D texture(width, height);
    const std::vector<std::uint8_t> bytes = texture.EncodePng();
    return {bytes.begin(), bytes.end()};
}

// The card from its template under the UI root, bound to the controller, with the stand-in server
// answering the detail request from `details` by product id and pictures from `pictures` by path.
class ProductCardTest : public EditingTest {
  protected:
    // The host's answers are filled in before GlobalData and DataManager are created, so they are
    // ready whenever these ask. The card is instantiated from its template and handed to the
    // controller before the first frame.
    ProductCardTest() {
        host.serverAddress = Json{{"Durrak", server.Address()}}.dump();
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}}.dump();
        host.language = "2";
        Nubo::GlobalData::GetOne();
        engine::SceneObject::Create("DataManager")->AddComponent<DataManager>();
        DataManager::loadingHttp() = server.Address() + "/files/";
        // An id without a prepared reply gets status 500, so a test that sets no Detail sees the
        // request fail and the card stays free for replies passed to InitData. The lock guards the
        // map, which the test changes through Detail while the server may be answering.
        server.OnPath(std::string(Interface::Paths::ProductDetail), [this](const std::string& body) {
            const Json asked = Json::parse(body);
            const std::lock_guard lock(mutex);
            const auto found = details.find(asked.value("detailId", ""));
            return found == details.end() ? StandInServer::Reply{500, "{}"}
                                          : StandInServer::Val(found->second);
        });
        card = engine::Resources::Instantiate(kProductIntroduceTemplate, uiRoot->transform());
        controller->panal_ProductIntroduce = card;
        controller->button_Introduction =
            engine::SceneObject::Create("button_Introduction")->AddComponent<engine::Button>();
        // Records which product the controller reports on opening, so that a test can compare it
        // with the one it opened.
        controller->rememberFirstProduct = [this](engine::Transform* product) { first = product; };
        harness.Frame();
    }
    // loadingHttp gives access to a value that outlives the fixture, so the built-in template is
    // put back; otherwise later tests would ask a server that is gone.
    ~ProductCardTest() override { DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate(); }

    void Detail(const std::string& id, Json reply) {
        const std::lock_guard lock(mutex);
        details[id] = std::move(reply);
    }
    // A picture under the file server's path at the size asked for; `gate` holds the answer back.
    void Picture(const std::string& path, std::string bytes, std::shared_future<void> gate = {}) {
        // The handler owns the bytes and shares the gate, so both outlive this call.
        server.OnPath(path, [bytes = std::move(bytes), gate](const std::string&) {
            // Without a gate the future is invalid and the answer goes out at once. The wait is
            // limited to ten seconds so that a gate never opened cannot block the server for good.
            if (gate.valid()) gate.wait_for(std::chrono::seconds(10));
            return StandInServer::Reply{200, bytes, "image/png"};
        });
    }

    // The defaults give a product of class 2, which gets no related strip; tests pass "1" to ask
    // for one. The name includes the record's id, so two products have different names on the
    // card.
    engine::Transform* PlaceRecord(const std::string& classify = "2", const std::string& brand = "b001") {
        engine::Transform* product = Place({0, 0, 0});
        ProductItemData& record = RecordOf(product);
        record.name = "sofa " + record.id;
        record.classify = classify;
        record.brand_id = brand;
        return product;
    }
    // The product has to be selected before the button is raised, because the card opens for the
    // current product. Opening clears the selection again, so the ProductsInfo is taken from the
    // product itself and not through the controller.
    ProductsInfo& Open(engine::Transform* product) {
        controller->SetCurrentProduct(product);
        controller->button_Introduction->onClick.Raise();
        return *product->GetComponent<ProductsInfo>();
    }
    // Counts only the posts to the detail path, so other requests to the same server don't change
    // the result.
    std::size_t DetailRequests() const {
        std::size_t count = 0;
        for (const StandInServer::Posted& post : server.Posts())
            count += post.path == Interface::Paths::ProductDetail;
        return count;
    }
    // The path is looked up below the card and neither the child nor its component is checked, so
    // the name has to exist in the template.
    engine::Text& CardText(const char* name) const {
        return *card->transform()
                    ->Find("Image_body/Texts/" + std::string(name))
                    ->gameObject()
                    ->GetComponent<engine::Text>();
    }
    engine::Image& CardImage(const char* path) const {
        return *card->transform()
                    ->Find(std::string("Image_body/") + path)
                    ->gameObject()
                    ->GetComponent<engine::Image>();
    }
    // The card puts a translated label and a full-width colon before each value, so a text without
    // a value is just this label.
    static std::string Label(const char* key) { return SessionHub::Language(key) + "："; }

    testing_support::RecordingHost host;
    StandInServer server;
    std::mutex mutex;
    std::map<std::string, Json> details;
    engine::SceneObject* card = nullptr;
    engine::Ref<engine::Transform> first;
};

TEST_F(ProductCardTest, OpeningShowsTheDetailsAndPicturesAndASecondOpeningAsksNothing) {
    engine::Transform* product = PlaceRecord("2", "Lumora");
    const std::string id = RecordOf(product).id;
    Detail(id, {{"price_symbol", "¥"},
                {"is_show_price", "1"},
                {"price", "1299.9"},
                {"platform_number", "N-77"},
                {"productDimensions", "2100*850*920"},
                {"purchasing_cycle", 30},
                {"filesrc", "pics/sofa.png"},
                {"logo", "pics/logo.png"}});
    // Both paths carry the requested height and width, and the pictures have different widths, 4
    // and 2, so a swapped or wrongly sized request would be noticed.
    Picture("/files/pics/sofa.png/height/550/width/766", Png(4, 3));
    Picture("/files/pics/logo.png/height/80/width/225", Png(2, 1));
    // The card is moved away and the flag below is set to true first, so the checks after opening
    // show that opening itself changed them.
    card->transform()->localPosition = {0, 900, 0};
    uiRoot->SetXuanfuAnNiuShow(true);

    ProductsInfo& info = Open(product);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(card->transform()->localPosition, engine::Vector3::zero());
    EXPECT_FALSE(uiRoot->XuanfuAnNiuShow());
    EXPECT_EQ(first.get(), product);
    EXPECT_EQ(controller->CurrentProduct(), nullptr) << "opening the card deselects";
    EXPECT_FALSE(controller->panal_ProductsController->activeSelf());
    EXPECT_TRUE(CardImage("Image_product/Image_spu").enabled());

    // The texts come with the detail reply and the pictures only after it, so once both sprites
    // are set everything below can be read.
    ASSERT_TRUE(harness.RunUntilReal([&] { return info.sprite_Product && info.sprite_Logo; }));
    EXPECT_EQ(CardText("Text_name").text, RecordOf(product).name);
    EXPECT_EQ(CardText("Text_num").text, Label("productCode") + "N-77");
    // The price 1299.9 is cut to its whole part, not rounded to 1300.
    EXPECT_EQ(CardText("Text_price").text, Label("productPrice") + "¥1299");
    EXPECT_EQ(CardText("Text_size").text, Label("specifications") + "2100*850*920");
    EXPECT_EQ(CardText("Text_howlong").text, Label("ordercycle") + "30");
    EXPECT_EQ(CardImage("Image_product").sprite->texture->width(), 4);
    EXPECT_EQ(CardImage("Brand/Image_logo").sprite->texture->width(), 2);
    EXPECT_TRUE(CardImage("Brand/Image_feimaipin").gameObject()->activeSelf())
        << "the own brand is not for sale";
    EXPECT_FALSE(card->transform()->Find("Image_body/Texts/Panel")->gameObject()->activeSelf());
    EXPECT_FALSE(card->GetComponentInChildren<IntroduceScroll>(true)->enabled());
    ASSERT_EQ(DetailRequests(), 1u);
    const Json asked = Json::parse(server.Posts().back().body);
    EXPECT_EQ(asked["detailId"], id);
    EXPECT_EQ(asked["detailType"], "spu");

    // Opened again from the cache: the same texts and pictures, no request; the logo shows again after
    // a product without one hid it.
    card->SetActive(false);
    CardImage("Brand/Image_logo").gameObject()->SetActive(false);
    Open(product);
    EXPECT_TRUE(CardImage("Brand/Image_logo").gameObject()->activeSelf());
    EXPECT_EQ(CardText("Text_price").text, Label("productPrice") + "¥1299");
    EXPECT_EQ(CardImage("Image_product").sprite->texture->width(), 4);
    // Nothing is waited for here: the condition stays false, and 0.2 seconds give an unwanted
    // request time to reach the server before the count.
    harness.RunUntilReal([] { return false; }, 0.2);
    EXPECT_EQ(DetailRequests(), 1u);
}

TEST_F(ProductCardTest, PriceAndOtherTextsFollowTheReply) {
    const Json full = {{"price_symbol", "¥"}, {"is_show_price", "1"}, {"price", "1299.9"}};
    // A price appears only when is_show_price is "1" and the text is a number; otherwise the label
    // stands alone. A missing or null symbol becomes "*". The fraction is cut toward zero, so -3.7
    // gives -3 and not -4.
    struct Case {
        const char* name;
        Json reply;
        std::string price;
    } cases[] = {
        {"shown with its symbol", full, "¥1299"},
        {"no symbol", {{"is_show_price", "1"}, {"price", "1299.9"}}, "*1299"},
        {"null symbol", {{"price_symbol", nullptr}, {"is_show_price", "1"}, {"price", "80"}}, "*80"},
        {"not shown", {{"price_symbol", "¥"}, {"is_show_price", "0"}, {"price", "1299.9"}}, ""},
        {"no show flag", {{"price_symbol", "¥"}, {"price", "1299.9"}}, ""},
        {"empty price", {{"price_symbol", "¥"}, {"is_show_price", "1"}, {"price", ""}}, ""},
        {"no number", {{"price_symbol", "¥"}, {"is_show_price", "1"}, {"price", "ask us"}}, ""},
        {"negative toward zero", {{"price_symbol", "$"}, {"is_show_price", "1"}, {"price", "-3.7"}}, "$-3"},
    };
    ProductsInfo& info = Open(PlaceRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply goes straight into the open card, so every case replaces the texts of the one
        // before, and a value left over from an earlier case would fail the checks.
        info.InitData(&c.reply);
        EXPECT_EQ(CardText("Text_price").text, Label("productPrice") + c.price);
        // None of the replies has dimensions, a purchasing cycle or a logo, so these stay at the
        // bare label and the logo is hidden.
        EXPECT_EQ(CardText("Text_size").text, Label("specifications"));
        EXPECT_EQ(CardText("Text_howlong").text, Label("ordercycle"));
        EXPECT_FALSE(CardImage("Brand/Image_logo").gameObject()->activeSelf()) << "no logo";
    }
}

TEST_F(ProductCardTest, ALateReplyForAnotherProductIsCachedButNotShown) {
    engine::Transform* a = PlaceRecord();
    engine::Transform* b = PlaceRecord();
    ProductsInfo& infoA = Open(a);
    card->SetActive(false);
    ProductsInfo& infoB = Open(b);
    const Json forB = {{"platform_number", "B-1"}};
    // B is the product on the card when both replies come in, and A's comes last. If the card
    // simply took the newest reply, it would now show A-1.
    infoB.InitData(&forB);
    const Json forA = {{"platform_number", "A-1"}};
    infoA.InitData(&forA);
    EXPECT_EQ(CardText("Text_num").text, Label("productCode") + "B-1");
    EXPECT_EQ(CardText("Text_name").text, RecordOf(b).name);
    // A's own ProductsInfo still keeps its text and the whole reply, for the next time A is
    // opened.
    EXPECT_EQ(infoA.text_productNum, Label("productCode") + "A-1");
    EXPECT_EQ(infoA.val, forA);
}

TEST_F(ProductCardTest, ARestartedPictureDownloadEndsTheEarlierOneAndAFailedOneEnds) {
    // The slow picture waits on this promise. Should an assertion end the test early, destroying
    // the promise makes the future ready too, so the server's handler does not have to sit out its
    // ten seconds.
    std::promise<void> release;
    Picture("/files/pics/slow.png/height/550/width/766", Png(7, 7), release.get_future().share());
    Picture("/files/pics/quick.png/height/550/width/766", Png(3, 3));
    ProductsInfo& info = Open(PlaceRecord());
    const Json slow = {{"filesrc", "pics/slow.png"}};
    const Json quick = {{"filesrc", "pics/quick.png"}};
    info.InitData(&slow);
    // Waits until the server has received the request for the slow picture, so the second reply
    // really interrupts a download under way and not one still to start.
    ASSERT_TRUE(harness.RunUntilReal([&] {
        for (const std::string& path : server.Fetched())
            if (path.find("slow.png") != std::string::npos) return true;
        return false;
    }));
    info.InitData(&quick);
    ASSERT_TRUE(harness.RunUntilReal([&] { return info.sprite_Product != nullptr; }));
    // The slow answer is let go only after the quick picture is in place, and 0.3 seconds give it
    // the chance to overwrite that picture. Width 3 then shows that it didn't, as the slow one is
    // 7 wide.
    release.set_value();
    harness.RunUntilReal([] { return false; }, 0.3);
    EXPECT_EQ(info.sprite_Product->texture->width(), 3) << "the stopped download wrote its picture";
    EXPECT_EQ(CardImage("Image_product").sprite->texture->width(), 3);

    // A picture the server does not have: logged, the cache stays, and a new reply starts afresh.
    test::LogCapture log;
    const Json missing = {{"filesrc", "pics/missing.png"}};
    info.InitData(&missing);
    ASSERT_TRUE(harness.RunUntilReal([&] { return log.contains("missing.png"); }));
    // The failed download must leave the earlier sprite untouched.
    EXPECT_EQ(info.sprite_Product->texture->width(), 3);
}

TEST_F(ProductCardTest, ProductsOfClassOneGetTheRelatedStripBoundToTheCardScroll) {
    engine::SceneObject* strip = engine::SceneObject::Create("RelatedGoods");
    auto* stripPart = strip->AddComponent<engine::Image>();
    auto* scrollUp = engine::SceneObject::Create("scrollUp")->AddComponent<engine::Button>();
    int shown = 0;
    // Replaces the controller's way of getting the strip: it counts the calls and hands over the
    // objects made above, so no real related goods are needed.
    controller->RecommendOnButtonClick = [&] {
        ++shown;
        return ProductsController::RelatedStrip{stripPart, scrollUp};
    };
    Open(PlaceRecord("2"));
    EXPECT_EQ(shown, 0);
    card->SetActive(false);

    Open(PlaceRecord("1"));
    // The argument true includes inactive objects in the search.
    auto* scroll = card->GetComponentInChildren<IntroduceScroll>(true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(controller->relatedGoods.get(), stripPart);
    EXPECT_TRUE(card->transform()->Find("Image_body/Texts/Panel")->gameObject()->activeSelf());
    EXPECT_TRUE(scroll->enabled());
    EXPECT_EQ(scroll->followtrans.get(), strip->transform());
    // Moved off its place so that the strip's button has something to slide back.
    card->transform()->localPosition = {0, 900, 0};
    scrollUp->onClick.Raise();
    EXPECT_TRUE(scroll->isplaying) << "the strip's button slides the card back";
    // The slide takes several frames; the limit of 5 turns one that never ends into a failure.
    ASSERT_TRUE(harness.RunUntil([&] { return !scroll->isplaying; }, 5));
    EXPECT_EQ(card->transform()->localPosition, engine::Vector3::zero());
    // The strip ends half a screen height below the origin, divided by the scroll's scale: a
    // height of 1920 at a scale of 2 would give -480.
    EXPECT_FLOAT_EQ(strip->transform()->localPosition.y,
                    -0.5f * test::Harness::kScreenHeight / scroll->scale);
}

} // namespace
} // namespace app::editing_test
