#include "catalogue/ProductItem.h"

#include "catalogue/CatalogueTemplates.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "framework/GlobalData.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/DataManager.h"
#include "session/FileServerAddress.h"
#include "session/ResourceManager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using app::ProductItem;
using engine::SceneObject;
using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// Tiles from the catalogue's template against the stand-in server: the example files, and product
// descriptions from a folder of the test's own.
struct ProductItemTest : testing::Test {
    // Declared first because the descriptions path below is initialised from the harness's data
    // folder.
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    std::filesystem::path descriptions = harness.dataFolder() / "descriptions";
    app::ResourceManager* cache = nullptr;

    // The file address is needed twice: in the host's server list and in the data manager's global
    // setting. The resource manager exists before any tile is made, since the tiles' pictures and
    // use counts are looked up in it.
    ProductItemTest() {
        host.serverAddress = Json{
            {"Tarnwell", server.ChannelAddress()},
            {"File", server.Address() + "/files/"},
            {"Durrak",
             server.Address()}}.dump();
        Nubo::GlobalData::GetOne();
        server.ServeFolder("/files/", harness.resourceRoot().parent_path() / "examples");
        server.ServeDescriptions(descriptions);
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        app::DataManager::loadingHttp() = server.Address() + "/files/";
        cache = SceneObject::Create("ResourceManager")->AddComponent<app::ResourceManager>();
        app::RegisterCatalogueTemplates();
        // A product of three files: two models sharing one picture.
        Describe(
            "three",
            {{"obj_files",
              {{"a",
                {{"obj_file", {{"src_file", "models/lamp_base.obj"}, {"default_pic", "models/brass.png"}}}}},
               {"b",
                {{"obj_file",
                  {{"src_file", "models/lamp_shade.obj"}, {"default_pic", "models/brass.png"}}}}}}}});
    }
    // The download address is a global handed out by reference. It is put back so that later tests
    // don't request files from a server that has stopped.
    ~ProductItemTest() override {
        app::DataManager::loadingHttp() = app::FileServerAddress::BuiltInTemplate();
    }

    // Writes the answer for one product as a file named after its id. The folder is created on
    // demand, and a repeated id replaces the earlier description.
    void Describe(const std::string& id, const Json& description) {
        std::filesystem::create_directories(descriptions);
        std::ofstream(descriptions / (id + ".json")) << description.dump();
    }

    // The download flag is set before the first frame, so it is in place when the tile starts.
    // That frame is also required before a test raises the button's click, which would otherwise
    // reach no handler.
    ProductItem& MakeTile(bool download = false) {
        SceneObject* object = engine::Resources::Instantiate("Prefabs/ProductPanel/ProductItem");
        auto* tile = object->GetComponent<ProductItem>();
        tile->isDownModel = download;
        harness.Frame(); // started: its button is bound
        return *tile;
    }

    // Matches the whole path, including the height and width parts, so a picture asked for in
    // another size is not counted.
    long Fetches(const std::string& path) const {
        const std::vector<std::string> fetched = server.Fetched();
        return std::count(fetched.begin(), fetched.end(), path);
    }
    // Counts the description requests among the commands received. A message without "subcmd"
    // reads as an empty string and is passed over.
    long Described() const {
        long count = 0;
        for (const StandInServer::Received& command : server.Commands())
            count += command.message.value("subcmd", "") == "getWebSkuInfo";
        return count;
    }
    // A product the cache has no row for counts as 0 uses, so tests can ask about a product before
    // or after a failed download.
    int UseCount(const std::string& id) {
        const app::DBProduct* row = cache->GetProductByName(id);
        return row ? row->UseCount : 0;
    }
};

TEST_F(ProductItemTest, AnEntryFillsTheRecord) {
    // The anchor is counted from 1 in the entry and from 0 in the record: "2" and the number 2
    // both give 1. An empty, null or absent anchor gives 0, the same as "1".
    const struct {
        const char* what;
        Json entry;
        int productsType;
    } anchors[] = {
        {"\"1\"", {{"anchor", "1"}}, 0},  {"\"2\"", {{"anchor", "2"}}, 1}, {"\"3\"", {{"anchor", "3"}}, 2},
        {"a number", {{"anchor", 2}}, 1}, {"\"\"", {{"anchor", ""}}, 0},   {"null", {{"anchor", nullptr}}, 0},
        {"absent", Json::object(), 0},
    };
    for (const auto& c : anchors) {
        SCOPED_TRACE(c.what);
        // The table is const, so each round completes a copy with the type and id, without which
        // InitData would refuse the entry.
        Json entry = c.entry;
        entry["type"] = "sku";
        entry["id"] = "p1";
        ProductItem& tile = MakeTile();
        ASSERT_TRUE(tile.InitData(entry, nullptr, {250, 250}));
        EXPECT_EQ(tile.productItemData.productsType(), c.productsType);
    }

    // A plain "id" wins when both forms are present; the nested "$id" is used only if it is the
    // only one.
    const struct {
        const char* what;
        Json entry;
        const char* id;
    } ids[] = {
        {"both", {{"id", "given"}, {"_id", {{"$id", "object"}}}}, "given"},
        {"only _id", {{"_id", {{"$id", "object"}}}}, "object"},
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(c.what);
        Json entry = c.entry;
        entry["type"] = "sku";
        ProductItem& tile = MakeTile();
        ASSERT_TRUE(tile.InitData(entry, nullptr, {250, 250}));
        EXPECT_EQ(tile.productItemData.id, c.id);
    }

    ProductItem& tile = MakeTile();
    // All three model sizes are "0", so the size comes from modelx, modely and modelz, and the
    // size type is Box. The values mix strings and a number on purpose: "300", "520" and 310 must
    // read alike. The null name must become an empty string.
    ASSERT_TRUE(tile.InitData(
        {{"type", "sku"},
         {"id", "p1"},
         {"brand_id", "b1"},
         {"name", nullptr},
         {"third_classify", "c311"},
         {"move_status", true},
         {"info",
          {{"model_data", {{"model_size-x", "0"}, {"model_size-y", "0"}, {"model_size-z", "0"}}},
           {"modelx", "300"},
           {"modely", "520"},
           {"modelz", 310}}}},
        nullptr, {250, 250}));
    const app::ProductItemData& record = tile.productItemData;
    EXPECT_EQ(record.Size, engine::Vector3(300, 520, 310));
    EXPECT_EQ(record.Sizetype, app::SizeType::Box);
    EXPECT_EQ(record.name, "");
    EXPECT_EQ(record.third_classify, "c311");
    EXPECT_EQ(record.classify, "");
    EXPECT_TRUE(record.isontables);
    EXPECT_GT(record.uid, 0);

    // Here the model sizes are not zero, so 2100, 850 and 920 are used and the "1" values are
    // ignored. The size type changes to Specification with the source.
    ProductItem& sized = MakeTile();
    ASSERT_TRUE(sized.InitData(
        {{"type", "sku"},
         {"id", "p2"},
         {"info",
          {{"model_data", {{"model_size-x", "2100"}, {"model_size-y", "850"}, {"model_size-z", "920"}}},
           {"modelx", "1"},
           {"modely", "1"},
           {"modelz", "1"}}}},
        nullptr, {250, 250}));
    EXPECT_EQ(sized.productItemData.Size, engine::Vector3(2100, 850, 920));
    EXPECT_EQ(sized.productItemData.Sizetype, app::SizeType::Specification);
    // The first tile's record is still read here by reference, so that tile has to stay alive
    // while the second is made.
    EXPECT_NE(sized.productItemData.uid, record.uid);
}

// A field of an unexpected type must neither throw nor refuse the entry; it takes the value it
// would have if it were absent. Only an entry that is not an object at all is refused.
TEST_F(ProductItemTest, ValuesOfOtherShapesReadAsMissing) {
    ProductItem& tile = MakeTile();
    ASSERT_TRUE(tile.InitData({{"type", "sku"},
                               {"id", "p1"},
                               {"anchor", "wall"},
                               {"move_status", "yes"},
                               {"info", "none"},
                               {"name", Json::array({1})}},
                              nullptr, {250, 250}));
    const app::ProductItemData& record = tile.productItemData;
    EXPECT_EQ(record.productsType(), 0);
    EXPECT_FALSE(record.isontables);
    EXPECT_EQ(record.Size, engine::Vector3());
    // Covers the next level down: "info" is an object, but its model data are an array and modelx
    // is not a number, so the size stays zero.
    ProductItem& other = MakeTile();
    EXPECT_TRUE(other.InitData(
        {{"type", "spu"}, {"id", "p2"}, {"info", {{"model_data", Json::array()}, {"modelx", "x"}}}}, nullptr,
        {250, 250}));
    EXPECT_EQ(other.productItemData.Size, engine::Vector3());
    EXPECT_FALSE(MakeTile().InitData(Json::array({1, 2}), nullptr, {250, 250}));
}

TEST_F(ProductItemTest, BadgesShowTheAppsOwnItemsAndCustomProducts) {
    // The two badges depend on different fields: the brand "Lumora" turns on the first and the
    // type "spu" the second. The last row has neither and must show none.
    const struct {
        const char* type;
        const char* brand;
        bool notForSale, custom;
    } cases[] = {{"sku", "Lumora", true, false}, {"spu", "b1", false, true}, {"sku", "b1", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.brand);
        ProductItem& tile = MakeTile();
        ASSERT_TRUE(
            tile.InitData({{"type", c.type}, {"id", "p1"}, {"brand_id", c.brand}}, nullptr, {250, 250}));
        EXPECT_EQ(tile.feiMaiPin->activeSelf(), c.notForSale);
        EXPECT_EQ(tile.Custom->activeSelf(), c.custom);
    }
}

TEST_F(ProductItemTest, AnEntryWithoutTypeOrIdIsRefusedWithAnError) {
    // Each row lacks one thing InitData can't do without. An unknown type counts as no type, and
    // an "_id" without "$id" counts as no id.
    const struct {
        const char* what;
        Json entry;
    } cases[] = {
        {"no type", {{"id", "p1"}}},
        {"an unknown type", {{"type", "box"}, {"id", "p1"}}},
        {"no id", {{"type", "sku"}}},
        {"an empty _id", {{"type", "sku"}, {"_id", Json::object()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        ProductItem& tile = MakeTile();
        // A refusal is told by the return value and one logged error. The callback must stay
        // silent, as it reports on the thumbnail of an accepted entry.
        bool reported = false;
        EXPECT_FALSE(tile.InitData(c.entry, [&](bool) { reported = true; }, {250, 250}));
        EXPECT_FALSE(reported);
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(tile.productItemData.id.empty()) << "left unfilled";
    }
    // The related-goods form reads the id from "_id" only.
    test::LogCapture log;
    // The same entry would pass InitData, which accepts a plain "id".
    EXPECT_FALSE(MakeTile().InitData_RelatedGoods({{"type", "sku"}, {"id", "p1"}}, nullptr, {220, 220}));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(ProductItemTest, ASecondTileOfTheProductTakesTheCachedThumbnail) {
    const Json entry = {{"type", "sku"}, {"id", "p1"}, {"name", "Sofa"}, {"filesrc", "models/oak.png"}};
    ProductItem& first = MakeTile();
    // Starts empty so that a callback that never came can be told from one that reported false.
    std::optional<bool> report;
    ASSERT_TRUE(first.InitData(entry, [&](bool thumbnail) { report = thumbnail; }, {250, 250}));
    EXPECT_EQ(report, true) << "reported before the picture comes";
    EXPECT_FALSE(first.image->texture);
    EXPECT_TRUE(first.zhanwei->activeSelf());
    // The picture arrives from the server in real time. Until then the placeholder stands in for
    // it.
    ASSERT_TRUE(harness.RunUntilReal([&] { return first.image->texture != nullptr; }));
    EXPECT_FALSE(first.zhanwei->activeSelf());
    EXPECT_EQ(Fetches("/files/models/oak.png/height/250/width/250"), 1);

    ProductItem& second = MakeTile();
    ASSERT_TRUE(second.InitData(entry, nullptr, {250, 250}));
    // Compares the texture objects, not their contents: both tiles must share the one in the
    // cache, without waiting for a frame.
    EXPECT_EQ(second.image->texture, first.image->texture) << "at once";
    EXPECT_TRUE(second.image->gameObject()->activeSelf());
    EXPECT_FALSE(second.zhanwei->activeSelf());
    // The condition is never true, so this runs for its full time and gives a stray second request
    // the chance to reach the server before the count is checked.
    harness.RunUntilReal([] { return false; }, 0.1);
    EXPECT_EQ(server.Fetched().size(), 1u);

    // Without a thumbnail file: the placeholder, and false reported.
    ProductItem& bare = MakeTile();
    ASSERT_TRUE(bare.InitData({{"type", "sku"}, {"id", "p2"}, {"filesrc", nullptr}},
                              [&](bool thumbnail) { report = thumbnail; }, {250, 250}));
    // The variable still holds true from the first tile, so false here proves that the callback
    // ran again.
    EXPECT_EQ(report, false);
    EXPECT_TRUE(bare.zhanwei->activeSelf());
    EXPECT_FALSE(bare.image->texture);
}

// The name is shortened as part of setting up a thumbnail, so a tile without a picture file keeps
// the full text.
TEST_F(ProductItemTest, ALongNameIsFittedOnlyWithAThumbnail) {
    const std::string name = "An extraordinarily long name of a corner sofa";
    ProductItem& bare = MakeTile();
    ASSERT_TRUE(bare.InitData({{"type", "sku"}, {"id", "p1"}, {"name", name}}, nullptr, {250, 250}));
    EXPECT_EQ(bare.tname->text, name);
    ProductItem& pictured = MakeTile();
    ASSERT_TRUE(pictured.InitData(
        {{"type", "sku"}, {"id", "p1"}, {"name", name}, {"filesrc", "models/oak.png"}}, nullptr, {250, 250}));
    EXPECT_TRUE(pictured.tname->text.ends_with("…"));
    // Sizes are in bytes and the ellipsis takes three in UTF-8, so a smaller size means that more
    // than three bytes of the name were cut.
    EXPECT_LT(pictured.tname->text.size(), name.size());
}

TEST_F(ProductItemTest, ARelatedGoodsEntryReadsLess) {
    ProductItem& tile = MakeTile();
    // A size is planted beforehand to tell "left alone" from "set to zero": all-zero model data
    // must not overwrite it.
    tile.productItemData.Size = {1, 2, 3};
    // The entry holds an anchor, a name and the brand that gives a badge in InitData, yet has no
    // picture file. This form is therefore expected to leave the type at 0, the text empty and the
    // badge off.
    ASSERT_TRUE(tile.InitData_RelatedGoods(
        {{"type", "sku"},
         {"_id", {{"$id", "r1"}}},
         {"name", "Armchair"},
         {"anchor", "2"},
         {"brand_id", "Lumora"},
         {"info", {{"model_data", {{"model_size-x", "0"}, {"model_size-y", "0"}, {"model_size-z", "0"}}}}}},
        nullptr, {220, 220}));
    const app::ProductItemData& record = tile.productItemData;
    EXPECT_EQ(record.id, "r1");
    EXPECT_EQ(record.Size, engine::Vector3(1, 2, 3)) << "kept when the model data are all 0";
    EXPECT_EQ(record.productsType(), 0) << "read only with a thumbnail file";
    EXPECT_EQ(tile.tname->text, "") << "named only by the thumbnail's fitting";
    EXPECT_FALSE(tile.feiMaiPin->activeSelf());
    EXPECT_TRUE(tile.zhanwei->activeSelf());
    EXPECT_FALSE(tile.image->gameObject()->activeSelf());
}

// A download and a pick both begin with the same button, and the state of the tile decides which
// one a tap means. The use count follows both: 1 after the download, 2 after the pick.
TEST_F(ProductItemTest, InDownloadModeTheFirstTapDownloadsAndTheSecondPicks) {
    ProductItem& tile = MakeTile(true);
    ASSERT_TRUE(tile.InitData({{"type", "sku"}, {"id", "three"}}, nullptr, {250, 250}));
    EXPECT_FALSE(tile.ResourceLoadFinish);
    EXPECT_FALSE(tile.Button_AR->gameObject()->activeSelf());
    int picked = 0;
    // The tile passes itself to the handler, and the count shows how many taps ended in a pick.
    tile.onclick = [&](ProductItem& tapped) {
        EXPECT_EQ(&tapped, &tile);
        ++picked;
    };

    tile.button->onClick.Raise();
    EXPECT_TRUE(tile.DownTip->gameObject()->activeSelf());
    // A tap while the files come is ignored: no second download, no second count.
    tile.button->onClick.Raise();
    // Records the bar only when its value changes, since many frames pass between files. The
    // product has two models and one shared picture, so three files are loaded and the bar goes 0,
    // 1/3, 2/3, 1; counting the picture twice would give quarters.
    std::vector<float> fills;
    ASSERT_TRUE(harness.RunUntilReal([&] {
        const float fill = tile.DownTip->TipImage->fillAmount;
        if (fills.empty() || fills.back() != fill) fills.push_back(fill);
        return !tile.Downloading();
    }));
    EXPECT_EQ(fills, (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
    // The finished download must not pick the product by itself; the user has to tap again.
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(UseCount("three"), 1);
    EXPECT_EQ(Described(), 1);
    EXPECT_TRUE(tile.ResourceLoadFinish);
    EXPECT_FALSE(tile.DownTip->gameObject()->activeSelf());
    EXPECT_TRUE(tile.Button_AR->gameObject()->activeSelf());

    // Two taps in a row must give one pick and one more use, because the second comes while the
    // first is still being handled.
    tile.button->onClick.Raise();
    tile.button->onClick.Raise();
    ASSERT_TRUE(harness.RunUntilReal([&] { return picked > 0; }, 5, 3));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(UseCount("three"), 2);
    EXPECT_FALSE(tile.DownTip->gameObject()->activeSelf()) << "no progress for files on the device";

    // A later tile of a product on the device starts with its AR badge.
    ProductItem& again = MakeTile(true);
    ASSERT_TRUE(again.InitData({{"type", "sku"}, {"id", "three"}}, nullptr, {250, 250}));
    EXPECT_TRUE(again.ResourceLoadFinish);
    EXPECT_TRUE(again.Button_AR->gameObject()->activeSelf());
}

TEST_F(ProductItemTest, AFailedDownloadLetsTheNextTapTryAgain) {
    ProductItem& tile = MakeTile(true);
    // No description was written for this id, so the download fails at its first step, before any
    // file is requested. The use count must stay at 0.
    ASSERT_TRUE(tile.InitData({{"type", "sku"}, {"id", "unknown"}}, nullptr, {250, 250}));
    tile.button->onClick.Raise();
    ASSERT_TRUE(harness.RunUntilReal([&] { return !tile.Downloading(); }));
    EXPECT_EQ(UseCount("unknown"), 0);
    EXPECT_FALSE(tile.ResourceLoadFinish);

    // An agent that goes away without an answer fails the download too.
    tile.button->onClick.Raise();
    // That the tile is downloading again shows that the failure released it; a tile left in its
    // busy state would ignore this tap.
    EXPECT_TRUE(tile.Downloading());
    // The request for the description lives on a root object named after the product. Destroying
    // it removes the one that would have answered, so the tile has to notice the loss on its own.
    for (SceneObject* root : harness.runtime().activeScene().GetRootGameObjects())
        if (root->name == "ResourceTool_getinfo_unknown") engine::Destroy(root);
    ASSERT_TRUE(harness.RunUntil([&] { return !tile.Downloading(); }, 1));
    EXPECT_EQ(UseCount("unknown"), 0);
}

} // namespace
