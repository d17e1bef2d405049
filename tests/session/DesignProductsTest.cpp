#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/CameraSettingData.h"
#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

using app::CameraSettingData;
using app::DataManager;
using app::ProductItemData;
using app::SceneDataController;
using session_test::Json;
using testing_support::StandInServer;

namespace {

class DesignProductsTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "t"}});
        harness().Frame();
        // The start-up's reply-code warning plays no part here.
        hub->RemoveEvent();
        std::ifstream file(Examples() / "rooms" / "camerasetting.json");
        stored = Json::parse(file);
        // With the floor at 0 and scale 1, a product's height is simply its z position converted
        // to centimetres.
        SceneDataController::Instance()->pointers = {{0, 0, 0}};
        SceneDataController::Instance()->scale = 1;
    }

    // A channel reply to the command with the given val; none: a failed exchange.
    void Answer(const char* subcmd, std::optional<Json> val) {
        // The handler captures val by value because it runs later, when the server receives the
        // command, and the caller's argument may be gone by then. A successful reply repeats the
        // command names of the request.
        server.OnCommand("fennickcommon", subcmd, [val](const Json& message) {
            if (!val) return StandInServer::Reply{500, "down", "text/plain"};
            return StandInServer::Message(
                {{"cmd", message["cmd"]}, {"subcmd", message["subcmd"]}, {"err", 200}, {"val", *val}});
        });
    }

    // Turns each command into "subcmd id". An sku request carries sku_id and an spu request id, so
    // the second is the fallback for the first, as in "getWebSkuInfo sku-1" and "getarobj spu-2".
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& command : server.Commands())
            sent.push_back(command.message["subcmd"].get<std::string>() + " " +
                           command.message["val"].value("sku_id", command.message["val"].value("id", "")));
        return sent;
    }

    // Reads the list pointer anew on each call. References to its elements should be taken after
    // InitData, which fills the list again.
    std::vector<ProductItemData>& Products() { return *CameraSettingData::Instace().LoginProductData; }

    DataManager* hub = nullptr;
    Json stored;
    int finished = 0;
};

TEST_F(DesignProductsTest, ReplyProductsBecomeRecords) {
    // Taking a uid here uses it up, so records made afterwards have larger ones and no product
    // carries this one.
    const std::int64_t before = ProductItemData::NextUid();
    CameraSettingData::Instace().InitData(stored);
    ASSERT_EQ(Products().size(), 2u);
    EXPECT_EQ(hub->LoginProductData, CameraSettingData::Instace().LoginProductData) << "one list";
    const ProductItemData& sofa = Products()[0];
    const ProductItemData& shelf = Products()[1];
    EXPECT_GT(sofa.uid, before);
    // Uids are handed out one after another in list order, which keeps products created in the
    // same instant distinct.
    EXPECT_EQ(shelf.uid, sofa.uid + 1);
    EXPECT_TRUE(CameraSettingData::Instace().IsContainKsy(shelf.uid));
    EXPECT_FALSE(CameraSettingData::Instace().IsContainKsy(before));

    EXPECT_EQ(sofa.sourceIndex, 2);
    EXPECT_EQ(sofa.model_Position, engine::Vector3(800, 2200, 0));
    EXPECT_EQ(sofa.model_angle, engine::Vector3(0, 0, -90));
    EXPECT_EQ(sofa.type, "sku");
    EXPECT_EQ(sofa.name, "Sofa");
    EXPECT_EQ(sofa.brand_id, "b1");
    EXPECT_EQ(sofa.productsType(), 0) << "anchor \"\"";
    EXPECT_EQ(sofa.imageSrc, "products/sofa.jpg");
    EXPECT_EQ(sofa.third_classify, "Sofas");
    EXPECT_EQ(sofa.classify, "C1");
    EXPECT_EQ(sofa.Category, "Living");
    EXPECT_EQ(sofa.Scale, 110);
    EXPECT_EQ(sofa.Length, 90);
    EXPECT_EQ(sofa.Width, 100) << "a value that is no integer keeps the default";
    EXPECT_EQ(sofa.Brightness, 40);
    EXPECT_EQ(sofa.High, 0);
    EXPECT_EQ(sofa.order(), nullptr);

    EXPECT_EQ(shelf.productsType(), 1) << "anchor \"2\" is a wall product";
    EXPECT_EQ(shelf.Brightness, 29);
    EXPECT_EQ(shelf.Scale, 100);
    EXPECT_EQ(shelf.High, 126) << "125.5 cm rounds to the even neighbour";
    ASSERT_NE(shelf.order(), nullptr);
    EXPECT_EQ((*shelf.order())["colour"], "oak");
}

TEST_F(DesignProductsTest, HeightAboveTheFloor) {
    // z is in millimetres, the floor in metres and the result in whole centimetres: 1500 with the
    // floor at 0.5 gives 150 - 50 = 100, and 1000 at scale 0.5 gives 100 / 0.5 = 200. Halves go to
    // the even neighbour, so 124.5 becomes 124 and 125.5 becomes 126. Converting an out-of-range
    // float to int is undefined in C++, hence the clamped limits.
    const struct {
        float z, floor, scale;
        int high;
    } cases[] = {{0, 0, 1, 0},
                 {1250, 0, 1, 125},
                 {1255, 0, 1, 126},
                 {1245, 0, 1, 124},
                 {1500, 0.5f, 1, 100},
                 {1000, 0, 0.5f, 200},
                 // Positions from a reply beyond any room clamp instead of overflowing.
                 {1e20f, 0, 1, INT32_MAX},
                 {-1e20f, 0, 1, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // The floor height is the y component of the scene's first pointer.
        SceneDataController::Instance()->pointers = {{0, c.floor, 0}};
        SceneDataController::Instance()->scale = c.scale;
        Json reply = {
            {"camerset",
             {{"options",
               {{"1", {{"p", {{"position", {{"x", 0}, {"y", 0}, {"z", c.z}}}, {"type", "x"}}}}}}}}}};
        CameraSettingData::Instace().InitData(reply);
        ASSERT_EQ(Products().size(), 1u);
        EXPECT_EQ(Products()[0].High, c.high);
    }
}

// One request at a time in list order, the sizes taken from the replies, the finish raised once,
// also when a reply fails.
TEST_F(DesignProductsTest, CompletionAsksOneProductAtATime) {
    // Entries that are no objects are skipped when the model files are counted: the sku reply has
    // two units and a number, giving 2, and the spu reply has one platform with one unit and a
    // plain text, giving 1.
    const Json unit = {{"obj_file", {{"src_file", "u.obj"}}}};
    // Dimensions come as text or as numbers, sometimes mixed in one reply, and both forms have to
    // be read.
    const Json skuSize = {{"size", {{"x", "2000"}, {"y", "900"}, {"z", "800"}}},
                          {"obj_files", {{"a", unit}, {"b", unit}, {"not a unit", 3}}}};
    const Json spuSize = {{"size", {{"x", 600}, {"y", 300}, {"z", "1800"}}},
                          {"platforms", {{"p1", {{"units", {{"a", unit}}}}}, {"p2", "no platform"}}}};
    const struct {
        const char* what;
        std::optional<Json> sku, spu;
        engine::Vector3 sofaSize, shelfSize;
    } cases[] = {
        {"both answer", skuSize, spuSize, {2000, 900, 800}, {600, 300, 1800}},
        {"the sku request fails", std::nullopt, spuSize, {}, {600, 300, 1800}},
        {"the spu request fails", skuSize, std::nullopt, {2000, 900, 800}, {}},
        {"empty size texts",
         Json{{"size", {{"x", ""}, {"y", ""}, {"z", ""}}}},
         spuSize,
         {},
         {600, 300, 1800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server keeps the commands of the earlier cases, so the count before this one marks
        // where its own begin.
        const std::size_t sentBefore = server.Commands().size();
        Answer("getWebSkuInfo", c.sku);
        Answer("getarobj", c.spu);
        finished = 0;
        // InitData sends the first request before it returns, so the sofa is already the current
        // product. The finish cannot come before frames run in Until, which leaves time to add the
        // listener afterwards.
        CameraSettingData::Instace().InitData(stored);
        hub->OnCameraSettingDataFinish.Add([this] { ++finished; });
        ASSERT_NE(hub->temp_productItemData(), nullptr);
        EXPECT_EQ(hub->temp_productItemData()->id, "sku-1");
        EXPECT_FALSE(hub->Finish()) << "the first request is outstanding";

        ASSERT_TRUE(Until([&] { return finished > 0; }));
        // Waiting on after the first finish would reveal a second one.
        Settle();
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(hub->OnCameraSettingDataFinish.empty()) << "cleared after its one call";
        EXPECT_TRUE(hub->Finish());
        EXPECT_EQ(hub->temp_productItemData(), nullptr);
        std::vector<std::string> sent = Sent();
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(sentBefore));
        // The shelf is asked for even when the sofa's request fails, so one failure does not stop
        // the run, and the order matches the list.
        EXPECT_EQ(sent, (std::vector<std::string>{"getWebSkuInfo sku-1", "getarobj spu-2"}));
        EXPECT_EQ(server.Commands().back().message["val"]["order"], (Json{{"colour", "oak"}, {"size", "L"}}));

        const ProductItemData& sofa = Products()[0];
        const ProductItemData& shelf = Products()[1];
        EXPECT_EQ(sofa.Size, c.sofaSize);
        EXPECT_EQ(shelf.Size, c.shelfSize);
        // The size type follows from the size: one that stayed zero, through a failed request or
        // empty texts, gives Specification; a fetched size gives Sku_Spu.
        EXPECT_EQ(sofa.Sizetype,
                  c.sofaSize == engine::Vector3() ? app::SizeType::Specification : app::SizeType::Sku_Spu);
        // A failed request leaves the file list empty but present, and so does a reply without
        // obj_files.
        EXPECT_EQ(sofa.OBJFILES->size(), c.sku && c.sku->contains("obj_files") ? 2u : 0u);
        EXPECT_EQ(shelf.OBJFILES->size(), c.spu ? 1u : 0u);
    }
}

TEST_F(DesignProductsTest, EmptyDesignsEndAtOnce) {
    const struct {
        const char* what;
        Json reply;
    } cases[] = {
        {"no options", {{"camerset", Json::object()}}},
        {"options as an empty text", {{"camerset", {{"options", ""}}}}},
        {"a product of no known type",
         {{"camerset", {{"options", {{"1", {{"p", {{"type", "kit"}, {"id", "k"}}}}}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t sentBefore = server.Commands().size();
        finished = 0;
        // Here the listener must be added before InitData, because with nothing to ask for the
        // finish may be raised inside that call. It is cleared after its one call, so each case
        // adds its own.
        hub->OnCameraSettingDataFinish.Add([this] { ++finished; });
        CameraSettingData::Instace().InitData(c.reply);
        // Lets some time pass so that a second finish or a stray request would show up in the
        // checks below.
        harness().Advance(0.2);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(hub->Finish());
        EXPECT_EQ(server.Commands().size(), sentBefore) << "nothing to ask for";
    }
}

// A new design while one is being completed drops the old run: its late reply changes nothing.
TEST_F(DesignProductsTest, RestartDropsTheRunBefore) {
    // The sku reply carries size 1, 1, 1 and the getarobj reply none, so a size other than zero on
    // the remaining product could only come from the dropped run.
    Answer("getWebSkuInfo", Json{{"size", {{"x", 1}, {"y", 1}, {"z", 1}}}});
    Answer("getarobj", Json{{"platforms", Json::object()}});
    CameraSettingData::Instace().InitData(stored);
    Json single = stored;
    // Removing p1 takes the sofa out and leaves spu-2 as the only product of the second design.
    single["camerset"]["options"]["1"].erase("p1");
    CameraSettingData::Instace().InitData(single);
    // Added after the second InitData and expected to fire once: the abandoned run must not raise
    // a finish of its own.
    hub->OnCameraSettingDataFinish.Add([this] { ++finished; });
    ASSERT_TRUE(Until([&] { return finished > 0; }));
    // Gives the late reply of the first run time to arrive before the list is checked.
    Settle();
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(Products().size(), 1u);
    EXPECT_EQ(Products()[0].id, "spu-2");
    EXPECT_EQ(Products()[0].Size, engine::Vector3()) << "the sofa's late size went nowhere";
}

} // namespace
