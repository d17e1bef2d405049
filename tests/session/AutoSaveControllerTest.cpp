/*
 * Checks that the editor's placed products are written to a draft file named after the user, once
 * on request and then every minute. The fixture creates the hub, two product records and a saver
 * that asks a callback for what stands in the room. Tests read the file back as text, as JSON or
 * through the restore path, and count saves by their log lines. Timing starts with
 * SaveLocalDataFirst, and a failed write must leave the earlier draft as it was.
 */
#include "session/AutoSaveController.h"

#include "session/CameraSettingData.h"
#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

#include <sstream>

using app::AutoSaveController;
using app::CameraSettingData;
using app::DataManager;
using app::LocalDataBean;
using app::PlacedProduct;
using app::ProductItemData;
using session_test::Json;

namespace {

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as written, so the text compares byte for byte. A missing
    // file gives an empty text.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string MonthDay() {
    const auto date = Nubo::Utils::DateTime::Now().Date();
    char text[16];
    // Two digits each, so the fifth of March gives 0305.
    std::snprintf(text, sizeof text, "%02u%02u", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

class AutoSaveControllerTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
        harness().Frame();
        hub->user_id = "u1";
        app::SceneDataController::Instance()->_id = "room-7";

        // The number is too large for 32 bits, so a narrower field on the way to the file and back
        // would show up.
        sofa.uid = 1700000000001;
        sofa.type = "spu";
        sofa.id = "spu-2";
        sofa.name = "Sofá";
        sofa.brand_id = "b2";
        sofa.imageSrc = "products/sofa.jpg";
        sofa.third_classify = "Sofas";
        sofa.classify = "C1";
        sofa.Category = "Living";
        // Just the sofa has an order; the lamp covers the case without one.
        const Json order = {{"colour", "oak"}};
        sofa.SetOrder(&order);
        sofa.SetProductsType(2); // wall
        sofa.Scale = 110;
        sofa.Brightness = 40;
        sofa.High = 125;
        lamp.uid = 1700000000002;
        lamp.type = "sku";
        lamp.id = "sku-9";
        lamp.SetProductsType(3); // ceiling

        saver = engine::SceneObject::Create("Editor")->AddComponent<AutoSaveController>();
        saver->placedProducts = [this] {
            // Each entry holds position, angles, scale and a pointer to its record. The records
            // are members of the fixture, so they outlive the calls.
            return std::vector<PlacedProduct>{{{1, 0.5f, 2}, {10, 90, 30}, {1, 2, 3}, &sofa},
                                              {{0.25f, 2.5f, -1}, {0, 0, 0}, {1, 1, 1}, &lamp}};
        };
    }

    std::filesystem::path Draft() { return DataFolder() / "u1"; }
    int Saves() const {
        // SaveLocalData logs this line with the number of products. The first save writes a draft
        // without it and is therefore not counted.
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [](const std::string& line) { return line.starts_with("shuliang:"); }));
    }

    DataManager* hub = nullptr;
    AutoSaveController* saver = nullptr;
    ProductItemData sofa, lamp;
};

TEST_F(AutoSaveControllerTest, DraftMatchesTheGoldenFile) {
    saver->SaveLocalData();
    std::string golden = ReadText(std::filesystem::path(__FILE__).parent_path() / "golden" / "draft.json");
    // The golden file may end in line breaks, which the draft does not have.
    while (!golden.empty() && golden.back() == '\n')
        golden.pop_back();
    // The stored text carries a six-character mark in place of the date, filled in at run time so
    // that the test holds on any day. Without the mark, find returns npos and replace throws.
    golden.replace(golden.find("@MMdd@"), 6, MonthDay());
    EXPECT_EQ(ReadText(Draft()), golden);
    EXPECT_TRUE(Logged("shuliang:2"));
    EXPECT_FALSE(std::filesystem::exists(Draft().string() + ".part"));
}

TEST_F(AutoSaveControllerTest, EditedDesignsAndEmptyOnes) {
    // With a page id the draft is an update of that design: it carries the id and has no name.
    hub->slide_page_id = "d9";
    // With no callback set, the list of products is written as an empty array and not left out.
    saver->placedProducts = {};
    saver->SaveLocalData();
    const Json draft = Json::parse(ReadText(Draft()));
    EXPECT_EQ(draft, (Json{{"add_type", "soft"},
                           {"type", "update"},
                           {"savename", nullptr},
                           {"slide_page_id", "d9"},
                           {"products", Json::array()}}));

    hub->user_id = "../u1";
    // The draft of the first half is deleted, so that a file found afterwards could come from
    // nothing but this save.
    std::filesystem::remove(Draft());
    saver->SaveLocalData();
    EXPECT_FALSE(std::filesystem::exists(Draft()));
    EXPECT_FALSE(std::filesystem::exists(harness().dataFolder() / "u1"));
    EXPECT_TRUE(Logged("the draft is not saved"));
}

// The draft read back through the restore path gives the records it was written from, and the
// first save of a restored design writes the same products again.
TEST_F(AutoSaveControllerTest, DraftRoundTripsThroughTheRestorePath) {
    saver->SaveLocalData();
    const std::string written = ReadText(Draft());
    std::string why;
    hub->localedata = LocalDataBean::FromJson(Json::parse(written), why);
    ASSERT_TRUE(hub->localedata.has_value()) << why;
    // The flag makes InitData take its products from the local draft, so the reply passed to it
    // can be empty.
    hub->uselocaldata = true;
    CameraSettingData::Instace().InitData(Json::object());
    const std::vector<ProductItemData>& records = *CameraSettingData::Instace().LoginProductData;
    ASSERT_EQ(records.size(), 2u);
    const ProductItemData& restored = records[0];
    EXPECT_EQ(restored.uid, sofa.uid);
    EXPECT_EQ(restored.sourceIndex, 2);
    // The file holds millimetres with height as the third value: (1, 0.5, 2) becomes (1000, 2000,
    // 500). The angles swap in the same way and change sign, so (10, 90, 30) becomes (10, -30,
    // -90), and the scale just swaps.
    EXPECT_EQ(restored.model_Position, engine::Vector3(1000, 2000, 500));
    EXPECT_EQ(restored.model_angle, engine::Vector3(10, -30, -90));
    EXPECT_EQ(restored.model_scale, engine::Vector3(1, 3, 2));
    // The getter counts from one lower than the setter: the 2 given in SetUp reads as 1, and the
    // lamp's 3 as 2.
    EXPECT_EQ(restored.productsType(), 1) << "a wall product stays one";
    EXPECT_EQ(records[1].productsType(), 2);
    EXPECT_EQ(restored.name, "Sofá");
    ASSERT_NE(restored.order(), nullptr);
    EXPECT_EQ((*restored.order())["colour"], "oak");
    EXPECT_EQ(records[1].order(), nullptr);
    for (auto field : {&ProductItemData::Scale, &ProductItemData::Length, &ProductItemData::Brightness,
                       &ProductItemData::High})
        EXPECT_EQ(restored.*field, sofa.*field);

    saver->SaveLocalDataFirst();
    EXPECT_EQ(Json::parse(ReadText(Draft()))["products"], Json::parse(written)["products"]);
    hub->uselocaldata = false;
}

TEST_F(AutoSaveControllerTest, SavesEveryMinuteOfRealTimeOnceBegun) {
    harness().Advance(120);
    EXPECT_EQ(Saves(), 0) << "off until the first save";
    EXPECT_FALSE(std::filesystem::exists(Draft()));

    saver->SaveLocalDataFirst();
    EXPECT_TRUE(saver->begin);
    EXPECT_TRUE(std::filesystem::exists(Draft()));
    // The checks stand half a second before and after the minute, which leaves room for the length
    // of a frame.
    harness().Advance(59.5);
    EXPECT_EQ(Saves(), 0);
    harness().Advance(1);
    EXPECT_EQ(Saves(), 1);
    harness().Advance(59.5);
    EXPECT_EQ(Saves(), 1);
    harness().Advance(1);
    EXPECT_EQ(Saves(), 2);

    // A reset deletes the draft but leaves saving on, and a whole minute passes again before the
    // next draft appears.
    saver->ResetSaveData();
    EXPECT_FALSE(std::filesystem::exists(Draft()));
    harness().Advance(59.5);
    EXPECT_FALSE(std::filesystem::exists(Draft()));
    harness().Advance(1);
    EXPECT_TRUE(std::filesystem::exists(Draft())) << "saving goes on after a reset";
}

// A write cut short (here: the temporary file cannot be made) keeps the previous draft whole, and a
// temporary file a killed write left behind is replaced.
TEST_F(AutoSaveControllerTest, WritesReplaceTheDraftWhole) {
    session_test::WriteFile(Draft(), "{\"type\":\"previous\"}");
    // A directory of that name keeps the temporary file from being created, so the save fails
    // before it touches the draft.
    std::filesystem::create_directories(Draft().string() + ".part");
    saver->SaveLocalData();
    EXPECT_EQ(ReadText(Draft()), "{\"type\":\"previous\"}");
    EXPECT_TRUE(Logged("the previous copy is kept"));

    std::filesystem::remove(Draft().string() + ".part");
    // A broken leftover must be overwritten; added to or renamed as it stands, it would not parse
    // as JSON below.
    session_test::WriteFile(Draft().string() + ".part", "{\"type\":\"half writ");
    saver->SaveLocalData();
    EXPECT_EQ(Json::parse(ReadText(Draft()))["products"].size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(Draft().string() + ".part"));
}

} // namespace
