/*
 * Checks how a server reply describing a room becomes scene state: camera, outline, height, scale,
 * background picture and the options for walls and floors. The fixture loads a stored reply, and
 * the tests pass it to the hub's InitData whole, altered or with one part broken. Results are read
 * from the hub and from the shared SceneDataController, which keeps its values from one InitData
 * call to the next. The last test covers the converters between the engine's frame and the
 * server's, where the second and third axes change places and lengths are in millimetres.
 */
#include "session/CameraSettingData.h"

#include "framework/net/Encrypt.h"
#include "session/SceneDataController.h"
#include "tests/session/SessionFixture.h"

#include <cmath>

using app::CameraSettingData;
using app::DataManager;
using app::ProductItemData;
using app::SceneDataController;
using session_test::Json;

namespace {

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The same turn whatever the sign of the quaternion.
void ExpectSameTurn(engine::Quaternion actual, engine::Quaternion expected) {
    // A quaternion and its negative stand for the same rotation, so the size of the dot product is
    // compared with 1. It is the cosine of half the angle between the turns, which makes the
    // tolerance about 1.6 degrees.
    const float dot =
        actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
}

class CameraSettingDataTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        // The room is served before the hub is created, so a reply is ready for whatever the hub
        // asks for.
        ServeStoredRoom();
        // A photo session without a photo: the hub's own start-up sends nothing.
        hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "t"}});
        harness().Frame();
    }

    Json StoredReply() {
        // The file is parsed anew on each call, so a test may change its reply without touching
        // another's.
        std::ifstream file(StoredRoom());
        return Json::parse(file);
    }

    DataManager* hub = nullptr;
};

TEST_F(CameraSettingDataTest, StoredRoomIsReadIntoTheSceneState) {
    const Json reply = StoredReply();
    hub->InitData(&reply);
    SceneDataController* scene = SceneDataController::Instance();

    EXPECT_EQ(hub->camera_Count, 3);
    const app::CameraData& camera = scene->cameraData;
    // These are metres in the engine's axes, with the height in the middle.
    ExpectNear(camera.position, {2, 1.5f, 0.1f});
    ExpectSameTurn(camera.rotation, engine::Quaternion::Euler(25, 0, 0));
    EXPECT_FLOAT_EQ(camera.fov, 60);
    EXPECT_FLOAT_EQ(camera.near, 0.1f) << "an empty clip text keeps the default";
    EXPECT_FLOAT_EQ(camera.far, 50);
    EXPECT_EQ(scene->floorTexture, "oak");
    EXPECT_EQ(scene->light_direction, "top");
    EXPECT_EQ(scene->_id, "room-7");
    EXPECT_EQ(scene->cameraset_type, "3") << "a template room reads on as its cached family";

    ASSERT_EQ(scene->pointers.size(), 4u);
    const engine::Vector3 outline[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3.5f}, {0, 0, 3.5f}};
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(scene->pointers[i], outline[i]);
    EXPECT_FLOAT_EQ(scene->high, 2.8f);
    EXPECT_FLOAT_EQ(scene->scale, 1);

    EXPECT_TRUE(scene->canAdjustBackground);
    const std::map<std::string, std::string> chosen = {{"camera", "1"}, {"floor", "1"}, {"wall", "2"}};
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain, chosen) << "\"02\" is kept as 2";
    EXPECT_EQ(hub->backgroundPath, "room.jpg");
    EXPECT_TRUE(Logged("---template----GetBackgroundPath:room.jpg"));
    // The wait also ends on a warning, so a failed download shows at once in the next check and
    // not as a timeout.
    ASSERT_TRUE(Until([&] { return hub->async != nullptr || warnings > 0; }));
    EXPECT_EQ(warnings, 0) << "the background arrives and the editor is held open";
    EXPECT_EQ(hub->Loadingpercent(), 32);

    // Views 1 to 3 wrap around; the choice stays.
    EXPECT_EQ(hub->GetTheNextbackgroundPath(), "rooms/view2.jpg");
    EXPECT_EQ(hub->GetTheLastbackgroundPath(), "rooms/view3.jpg");
    // The last argument decides whether the choice is stored. With false the call just returns the
    // picture for wall 1; with true, further down, view 3 becomes the current one and the next
    // view wraps to 1.
    EXPECT_EQ(hub->ChangeBackgroundPath("wall", "1", false), "rooms/view1-white.jpg");
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain, chosen);
    EXPECT_EQ(hub->ChangeBackgroundPath("camera", "3", true), "rooms/view3.jpg");
    EXPECT_EQ(hub->GetTheNextbackgroundPath(), "room.jpg");
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain["camera"], "3");

    // This moves the camera to view 2 but leaves the chosen background at view 3, as the path
    // below shows. The two are held apart.
    hub->ConfigCameraData("2");
    ExpectNear(scene->cameraData.position, {2.5f, 1.6f, -0.5f});
    ExpectSameTurn(scene->cameraData.rotation, engine::Quaternion::Euler(80, -30, -20));
    EXPECT_FLOAT_EQ(scene->cameraData.fov, 45);
    EXPECT_FLOAT_EQ(scene->cameraData.near, 0.2f);
    EXPECT_FLOAT_EQ(scene->cameraData.far, 30);
    EXPECT_EQ(scene->cameraset_type, "1");
    EXPECT_EQ(hub->GetBackgroundPath(), "rooms/view3.jpg") << "\"1\" takes the template branch too";
    hub->ConfigCameraData("9");
    EXPECT_FLOAT_EQ(scene->cameraData.fov, 45) << "a view the room lacks changes nothing";

    const auto walls = hub->LoadSign("wall");
    // An empty optional means that the room has no options of that kind, as for the curtain below,
    // so it is ruled out before the list is read.
    ASSERT_TRUE(walls.has_value());
    ASSERT_EQ(walls->size(), 2u);
    EXPECT_EQ((*walls)[0].index, "1");
    EXPECT_EQ((*walls)[0].name, "White");
    EXPECT_FALSE((*walls)[0].defult);
    EXPECT_EQ((*walls)[1].icon, "walls/grey.png");
    EXPECT_TRUE((*walls)[1].defult);
    const auto floors = hub->LoadSign("floor");
    ASSERT_EQ(floors->size(), 1u);
    EXPECT_EQ((*floors)[0].name, std::nullopt) << "a name that is no text";
    EXPECT_EQ(hub->LoadSign("curtain"), std::nullopt);
}

TEST_F(CameraSettingDataTest, PhotoRoomsAndOtherTypes) {
    const struct {
        const char* what;
        // It is text in the cases that have it, as the server sends numbers in either form.
        Json proportion; // none: left out
        const char* type;
        float scale;
        const char* background;
    } cases[] = {
        {"photo room with a proportion", "0.5", "4", 0.5f, "photos/p.jpg"},
        {"AR design without one", nullptr, "6", 1, "photos/p.jpg"},
        {"a zero proportion would divide heights by zero", "0", "2", 1, "photos/p.jpg"},
        {"a type outside both families", "0.5", "9", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene data outlives each case, so scale and outline are cleared. Otherwise the 0.5
        // of the first case could pass for a result of the next.
        SceneDataController::Instance()->scale = 1;
        SceneDataController::Instance()->pointers.clear();
        Json reply = StoredReply();
        reply["camerset"]["cameraset_type"] = c.type;
        // Without house options, or with an empty table of them, the background cannot be adjusted.
        if (std::string(c.type) == "6")
            reply["house_option"] = Json::object();
        else
            reply.erase("house_option");
        // The bottom gives the height of the outline points and the top the height of the room, in
        // millimetres: 100 becomes y = 0.1 and 2600 becomes 2.6. The server's y is the depth here,
        // so 2000 becomes z = 2. Numbers and texts are mixed on purpose.
        Json perspective = {
            {"bottom", 100}, {"top", "2600"}, {"point", {{"1", {{"x", "1000"}, {"y", "2000"}}}}}};
        if (!c.proportion.is_null()) perspective["proportion"] = c.proportion;
        reply["arlayout"] = {{"filesrc", "photos/p.jpg"}, {"perspective", perspective}};
        hub->InitData(&reply);
        SceneDataController* scene = SceneDataController::Instance();
        EXPECT_EQ(scene->cameraset_type, c.type);
        EXPECT_FLOAT_EQ(scene->scale, c.scale);
        EXPECT_EQ(hub->backgroundPath, c.background);
        EXPECT_FALSE(scene->canAdjustBackground);
        // The view is still chosen when there are no house options, so the table holds the camera
        // alone.
        EXPECT_EQ(hub->dic_Wall_Floor_Curtain, (std::map<std::string, std::string>{{"camera", "1"}}));
        // A type outside both families reads no layout: the outline stays empty and the scale
        // stays at 1.
        if (std::string(c.type) != "9") {
            ASSERT_EQ(scene->pointers.size(), 1u);
            ExpectNear(scene->pointers[0], {1, 0.1f, 2});
            EXPECT_FLOAT_EQ(scene->high, 2.6f);
        } else {
            EXPECT_TRUE(scene->pointers.empty());
        }
    }
}

// A reply the reader cannot build the room from warns, is not kept and counts no loading step.
TEST_F(CameraSettingDataTest, RepliesLackingWhatTheReaderNeedsWarn) {
    const Json stored = StoredReply();
    // Works on a copy, so each broken reply differs from the stored one in a single point.
    auto without = [&](const std::function<void(Json&)>& change) {
        Json reply = stored;
        change(reply);
        return reply;
    };
    const struct {
        const char* what;
        std::optional<Json> reply;
    } cases[] = {
        {"no value (a failed reply)", std::nullopt},
        {"no camerset", without([](Json& r) { r.erase("camerset"); })},
        {"camerset is a text", without([](Json& r) { r["camerset"] = ""; })},
        {"no views", without([](Json& r) { r["camerset"].erase("camera_setting"); })},
        {"an empty view list", without([](Json& r) { r["camerset"]["camera_setting"] = Json::object(); })},
        {"default view missing", without([](Json& r) { r["camerset"]["default_camera"] = "7"; })},
        {"view without a position",
         without([](Json& r) { r["camerset"]["camera_setting"]["1"].erase("position"); })},
        {"view with an unreadable fov",
         without([](Json& r) { r["camerset"]["camera_setting"]["1"]["fov"] = "wide"; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings = 0;
        hub->Loadingpercent(0);
        // The stored room has three views, so a count still at 1 shows that the reply was turned
        // down before anything was taken from it.
        hub->camera_Count = 1;
        // A null pointer stands for a failed reply.
        hub->InitData(c.reply ? &*c.reply : nullptr);
        EXPECT_EQ(warnings, 1);
        EXPECT_FALSE(hub->val.has_value());
        EXPECT_EQ(hub->Loadingpercent(), 0);
        EXPECT_EQ(hub->camera_Count, 1);
        // With no room held there is no view to step to, so the path is empty.
        EXPECT_EQ(hub->GetTheNextbackgroundPath(), "");
    }
}

TEST_F(CameraSettingDataTest, ConvertersToTheServersFrame) {
    const engine::Vector3 position(1, 1.5f, 2), rotation(10, 20, 30);
    // Metres become millimetres as text and the last two axes change places: a height of 1.5 ends
    // up in z as 1500.
    EXPECT_EQ(CameraSettingData::ConvertPositionL2R(position),
              (Json{{"x", "1000"}, {"y", "2000"}, {"z", "1500"}}));
    // Angles keep their unit, but the exchanged pair also changes sign: 20 about y becomes -20
    // about z, and 30 about z becomes -30 about y.
    EXPECT_EQ(CameraSettingData::ConvertRotaionL2R(rotation),
              (Json{{"x", "10"}, {"y", "-30"}, {"z", "-20"}}));
    // The hashtable forms exchange the axes in the same way but write numbers, and positions stay
    // in metres.
    EXPECT_EQ(CameraSettingData::ConvertVector3THashtableZ(position),
              (Json{{"x", 1.0}, {"y", 2.0}, {"z", 1.5}}));
    EXPECT_EQ(CameraSettingData::ConvertVector3THashtable(rotation),
              (Json{{"x", 10.0}, {"y", -30.0}, {"z", -20.0}}));
    // The decimals of a millimetre are kept, so a position is not rounded on its way to the
    // server.
    EXPECT_EQ(CameraSettingData::ConvertPositionL2R({0.1234567f, 0, 0})["x"], "123.4567");

    // The reader takes texts and numbers alike. A text for "not a number" counts as 0, so it
    // cannot spread through later sums.
    const Json v = {{"x", "1.5"}, {"y", 2}, {"z", "nan"}};
    ExpectNear(CameraSettingData::CreateVector3(&v), {1.5f, 2, 0});
    ExpectNear(CameraSettingData::CreateVector3(nullptr), {0, 0, 0});
    // A text has to be a number to its end. Reading just the front would give 1 for the first and
    // 2 for the second, where 0 is expected.
    const Json bad = {{"x", "1,5"}, {"y", "2m"}, {"z", ""}};
    ExpectNear(CameraSettingData::CreateVector3(&bad), {0, 0, 0});
}

} // namespace
