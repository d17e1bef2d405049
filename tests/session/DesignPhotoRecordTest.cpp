/*
 * Checks the JSON record that is sent to save a room design. The fixture fills the session hub,
 * the scene controller and two products with fixed values; FromSession collects the session part
 * and takes the placed products, and ToJson turns both into the record. One test compares the
 * whole text with a golden file, the other covers empty rooms, a missing background and products
 * without order options.
 */
#include "session/DesignPhotoRecord.h"

#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

#include <sstream>

using app::DesignPhotoRecord;
using app::PlacedProduct;
using app::ProductItemData;
using session_test::Json;

namespace {

class DesignPhotoRecordTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        hub = CreateHub({{"SceneIndex", 2}, {"uid", "u1"}});
        harness().Frame();
        hub->user_id = "u1";
        app::SceneDataController& scene = *app::SceneDataController::Instance();
        scene._id = "room-7";
        scene.cameraset_type = "4";
        scene.light_direction = "left";
        scene.background = std::make_shared<engine::Sprite>(
            engine::Sprite{std::make_shared<engine::Texture2D>(1280, 960), {0, 0, 1280, 960}});

        // The uids are fixed because they become keys in the record; generated ones would differ
        // on each run and never match the golden file.
        sofa.uid = 1700000000001;
        sofa.type = "spu";
        sofa.id = "spu-2";
        sofa.name = "Sofá";
        sofa.brand_id = "b2";
        const Json order = {{"colour", "oak"}};
        sofa.SetOrder(&order);
        sofa.Brightness = 40;
        sofa.Scale = 110;
        sofa.Length = 120;
        sofa.Width = 90;
        sofa.Heigth = 80;
        lamp.uid = 1700000000002;
        lamp.type = "sku";
        lamp.id = "sku-9";
        lamp.name = "Lamp";
        lamp.brand_id = "b1";
    }

    app::DataManager* hub = nullptr;
    ProductItemData sofa, lamp;
};

TEST_F(DesignPhotoRecordTest, EditorRecordMatchesTheGoldenFile) {
    const DesignPhotoRecord record =
        DesignPhotoRecord::FromSession("My room", "Living room",
                                       {{{1, 0.5f, 2}, {10, 90, 30}, {1, 2, 3}, &sofa},
                                        {{0.25f, 2.5f, -1.125f}, {0, 0, 0}, {1, 1, 1}, &lamp}});
    // The path comes from __FILE__, so the source tree must still be where it was compiled. If the
    // file cannot be read, golden stays empty and the comparison fails.
    std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "golden" / "designphoto.json");
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(record.ToJson().dump(2) + "\n", golden.str());
}

TEST_F(DesignPhotoRecordTest, SessionValuesEmptyRoomsAndProductKinds) {
    hub->slide_page_id = "dp-1";
    app::SceneDataController::Instance()->background.reset();
    DesignPhotoRecord record = DesignPhotoRecord::FromSession("n", "r", {});
    Json value = record.ToJson();
    EXPECT_EQ(value["design_photo_id"], "dp-1") << "a saved design is updated, not made again";
    // A default-constructed Json is null and would print as "null", so the empty object has to be
    // made explicitly.
    EXPECT_EQ(value["data"]["select"], Json::object()) << "an empty room sends an empty object";
    EXPECT_EQ(value["data"]["select"].dump(), "{}");
    EXPECT_EQ(value["data"]["pagesetting"], (Json{{"width", 0.0}, {"height", 0.0}}))
        << "without a background picture there is no size";

    // A customised product without order options still says so; a plain product carries none.
    ProductItemData bare = sofa;
    bare.SetOrder(nullptr);
    // The record holds pointers to the products, so bare and lamp must outlive the ToJson call.
    // Bare is a copy, which leaves the fixture's sofa with its order.
    record.products = {{{}, {}, {1, 1, 1}, &bare}, {{}, {}, {1, 1, 1}, &lamp}};
    value = record.ToJson();
    const Json& select = value["data"]["select"];
    EXPECT_EQ(select[std::to_string(bare.uid)]["bomorder"], "");
    EXPECT_FALSE(select[std::to_string(lamp.uid)].contains("bomorder"));
}

} // namespace
