#include "session/Uploads.h"

#include "engine/core/SceneObject.h"
#include "engine/host/HostActivity.h"
#include "engine/render/Texture2D.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/WarningMessage.h"
#include "tests/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using session_test::Json;
using testing_support::StandInServer;

// Bodies compare as JSON whose key order does not matter.
nlohmann::json Unordered(const Json& value) {
    return nlohmann::json::parse(value.dump());
}

// Copies by length, so null characters and bytes above 127 in a picture survive.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The form of a registration answer: the id sits one level down, under $id. It serves both as the
// server's reply and as the data a later save starts from.
const Json kRegistered = {{"id", {{"$id", "p9"}}}, {"filename", "stored.jpg"}};

class UploadsTest : public session_test::SessionTest {
  protected:
    // The order matters: the UI comes first so that toasts have a place, and the key and channel
    // are set before the hub is created.
    void SetUp() override {
        SessionTest::SetUp();
        ui = &WithUI();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect(); // the channel of this test's server
        // A photo session without a photo: the start-up sends nothing of its own.
        hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}});
        harness().Frame();
        // Set by hand, because the start-up without a photo does not get as far as a photo session
        // that has one.
        SceneDataController::Instance()->cameraset_type = "4";
    }

    // The toast's text, or none when no toast is up.
    std::optional<std::string> Toast() {
        // Looks below the UI root only, so a toast must be attached there to be found.
        auto* toast = ui->gameObject()->GetComponentInChildren<WarningMessage>();
        if (!toast || !toast->Text_Contont) return std::nullopt;
        return toast->Text_Contont->text;
    }

    void AnswerUploads(StandInServer::Reply reply) {
        // The reply is captured by value, since the handler outlives this call.
        server.OnPath("/upload", [reply](const std::string&) { return reply; });
    }

    UIRoot* ui = nullptr;
    DataManager* hub = nullptr;
};

TEST_F(UploadsTest, UploadSendsTheFormAndTheFileAndPassesTheStoredName) {
    AnswerUploads(StandInServer::Val({{"filename", "stored.jpg"}}));
    const std::string jpeg = session_test::Jpeg(4, 3);
    // Only the opening signature is that of a PNG and the rest is no picture, so the file type
    // must come from the first bytes and not from decoding.
    const std::string png = "\x89PNG\r\n\x1a\n rest";
    // In the host photo's path, "room" stands between the last underscore and the first dot, and
    // it becomes room.JPG. Without a path the fixed AR name is used. The JPEG bytes travel as a
    // plain .dat file, the PNG ones under their own type.
    const struct {
        const char* what;
        Json textureBytes; // the host's photo path
        std::string bytes;
        const char *trueName, *fileName, *contentType;
    } cases[] = {
        {"host photo", "/storage/DCIM/IMG_2024_room.photo.jpg", jpeg, "room.JPG", "uploadfile.dat",
         "application/octet-stream"},
        {"AR picture", nullptr, png, "AR_DesignPhoto.JPG", "uploadfile.png", "image/png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (*hub->m_InterfaceData)["TextureBytes"] = c.textureBytes;
        std::optional<Json> val;
        // The callback gets the inner value of the reply, so filename is read from it directly.
        hub->NEWsupload_upload(Bytes(c.bytes), [&](const Json& reply) { val = reply; });
        ASSERT_TRUE(Until([&] { return val.has_value(); }));
        EXPECT_EQ((*val)["filename"], "stored.jpg");
        EXPECT_FALSE(hub->uploadfail);

        const StandInServer::Posted posted = server.Posts().back();
        EXPECT_EQ(posted.path, "/upload");
        // One part is the JSON form and the other the file; the count shows that nothing else is
        // sent along.
        ASSERT_EQ(posted.parts.size(), 2u);
        EXPECT_EQ(Unordered(Json::parse(posted.parts.at("input").content)),
                  Unordered({{"val",
                              {{"filename", "app_pic_user_u1"},
                               {"moduleid", "36"},
                               {"trueName", c.trueName},
                               {"filekey", ""}}},
                             {"cmd", "NEWsupload"},
                             {"subcmd", "upload"},
                             {"token", "session-token"}}));
        const StandInServer::Part& file = posted.parts.at("uploadfile");
        EXPECT_EQ(file.content, c.bytes);
        EXPECT_EQ(file.fileName, c.fileName);
        EXPECT_EQ(file.contentType, c.contentType);
    }
    EXPECT_FALSE(Logged("session-token")) << "the form is logged without its token";
    EXPECT_TRUE(Logged("app_pic_user_u1"));
}

// A reply that arrives but cannot be used counts as refused, even with status 200. A 503 leaves no
// toast and no failure mark.
TEST_F(UploadsTest, RefusedUploadsToastAndMarkTheFailureTransportErrorsOnlyLog) {
    const struct {
        const char* what;
        StandInServer::Reply reply;
        bool refused;
    } cases[] = {
        {"refused", StandInServer::Message({{"err", 500}, {"errmsg", "full"}}), true},
        {"accepted without a file name", StandInServer::Val({{"other", 1}}), true},
        {"no message", {200, "<html>", "text/html"}, true},
        {"server error status", {503, "down", "text/plain"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the toast of the row before, and the frame below lets the removal take effect;
        // otherwise Toast would report an old one.
        for (auto* toast : ui->gameObject()->GetComponentsInChildren<WarningMessage>())
            engine::Destroy(toast->gameObject());
        harness().Frame();
        AnswerUploads(c.reply);
        // Starts from the opposite of the expected end. A refused row must turn false into true,
        // and the 503 row must show that the start of an upload clears an old mark.
        hub->uploadfail = !c.refused; // the upload's start clears it
        const std::size_t sent = server.Posts().size();
        int called = 0;
        hub->NEWsupload_upload(Bytes("photo"), [&](const Json&) { ++called; });
        EXPECT_FALSE(hub->uploadfail);
        // No callback is due in these rows, so the arrival at the server is the signal to wait
        // for; Settle then gives the reply time to be handled.
        ASSERT_TRUE(Until([&] { return server.Posts().size() > sent; }));
        Settle();
        EXPECT_EQ(called, 0);
        EXPECT_EQ(hub->uploadfail, c.refused);
        EXPECT_EQ(Toast(),
                  c.refused ? std::optional<std::string>("Upload failed. Please try again.") : std::nullopt);
    }
}

// Only one upload may report back at a time, so a picture replaced by a newer one cannot deliver
// its stored name late.
TEST_F(UploadsTest, ANewUploadStopsTheRunningOne) {
    AnswerUploads(StandInServer::Val({{"filename", "stored.jpg"}}));
    std::vector<int> calls;
    hub->NEWsupload_upload(Bytes("first"), [&](const Json&) { calls.push_back(1); });
    hub->NEWsupload_upload(Bytes("second"), [&](const Json&) { calls.push_back(2); });
    ASSERT_TRUE(Until([&] { return !calls.empty(); }));
    // Gives a late answer to the first upload the chance to show up as a stray 1.
    Settle();
    EXPECT_EQ(calls, std::vector<int>{2});

    // Leaving to the host stops it too.
    const std::size_t sent = server.Posts().size();
    hub->NEWsupload_upload(Bytes("third"), [&](const Json&) { calls.push_back(3); });
    hub->Return();
    // The request still reaches the server after Return. What stops is the handling of its reply,
    // so the third callback never runs.
    ASSERT_TRUE(Until([&] { return server.Posts().size() > sent; }));
    Settle();
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(UploadsTest, RegistrationIsAnOrdinaryFormToTheChannelServer) {
    server.OnCommand("bcamerasettingmax", "addUserPhoto",
                     [](const Json&) { return StandInServer::Val(kRegistered); });
    // An old page id that a successful registration must clear, so the save that follows is not
    // tied to the earlier design.
    hub->slide_page_id = "old";
    std::optional<Json> val;
    hub->Bcamerasettingmax_addUserPhoto("stored.jpg", [&](const Json& reply) { val = reply; });
    ASSERT_TRUE(Until([&] { return val.has_value(); }));
    EXPECT_EQ(*val, kRegistered);
    // The id is taken from id.$id of the reply and kept on the scene, not on the hub.
    EXPECT_EQ(SceneDataController::Instance()->_id, "p9");
    EXPECT_EQ(hub->slide_page_id, "");

    const StandInServer::Received received = server.Commands().back();
    // This command goes out as a plain form. The whole message is compared, so a field added on
    // the way would fail the test.
    EXPECT_TRUE(received.formEncoded);
    EXPECT_FALSE(received.encrypted);
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(Unordered(received.message),
              Unordered({{"val", {{"cameraset_type", "4"}, {"user_id", "u1"}, {"filename", "stored.jpg"}}},
                         {"cmd", "bcamerasettingmax"},
                         {"subcmd", "addUserPhoto"},
                         {"token", "session-token"}}))
        << "no lang_type, no channel fields";
    EXPECT_FALSE(Logged("session-token"));
}

// Success needs both an accepting code and an id. An answer without an id is treated like a
// refusal, though its log line still shows code 200.
TEST_F(UploadsTest, RefusedRegistrationTakesNoIdFromNothing) {
    const struct {
        const char* what;
        StandInServer::Reply reply;
        const char* errorLog;
    } cases[] = {
        {"refused", StandInServer::Message({{"err", 300}, {"errmsg", "no room"}}),
         "errCode:300 - errmsg:no room"},
        {"accepted without an id", StandInServer::Val({{"filename", "stored.jpg"}}), "errCode:200 - errmsg:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.OnCommand("bcamerasettingmax", "addUserPhoto", [&](const Json&) { return c.reply; });
        // A marker value: if it is still there at the end, the failed registration has not touched
        // the id.
        SceneDataController::Instance()->_id = "before";
        hub->uploadfail = false;
        // Both rows log the same first line, so the second would pass on the line of the first
        // without this.
        log.clear();
        int called = 0;
        hub->Bcamerasettingmax_addUserPhoto("stored.jpg", [&](const Json&) { ++called; });
        // The callback stays silent on failure, so the mark is what tells that the reply was
        // handled.
        ASSERT_TRUE(Until([&] { return hub->uploadfail; }));
        Settle();
        EXPECT_EQ(called, 0);
        EXPECT_EQ(SceneDataController::Instance()->_id, "before");
        EXPECT_TRUE(Logged("addUserPhoto interface finish err"));
        EXPECT_TRUE(Logged(c.errorLog));
        EXPECT_EQ(Toast(), "Upload failed. Please try again.");
    }
}

// Adds a camera, a room outline and a floor face, which together give a save its body. Lengths on
// the scene are in metres, those in the body in millimetres.
class CameraSettingSaveTest : public UploadsTest {
  protected:
    void SetUp() override {
        UploadsTest::SetUp();
        SceneDataController* scene = SceneDataController::Instance();
        // In order: field of view 50, position, a downward pitch of 10 degrees, near plane 0.3 and
        // far plane 100.
        scene->cameraData = {50, {0, 1.5f, 2}, engine::Quaternion::Euler(10, 0, 0), 0.3f, 100};
        scene->pointers = {{1.2f, 0, 3.4f}, {-1.2f, 0, 3.4f}, {-1.2f, 0, -1}, {1.2f, 0, -1}};
        scene->high = 2.5f;
        scene->scale = 1.5f;
        floor = engine::SceneObject::Create("Room");
        // The face is a child of the room, so turning the room turns the face with it, and its yaw
        // must be read in world space.
        auto quad = engine::SceneObject::Create("Floor");
        quad->transform()->SetParent(floor->transform(), false);
        Uploads::roomBoxFloorFace = quad->transform();
        // The handler reads saveReply when a request comes in, so a test can change the answer
        // after SetUp.
        server.OnCommand("bcamerasettingmax", "addcamerasettingmax",
                         [this](const Json&) { return saveReply; });
    }
    void TearDown() override {
        // The face is shared by all tests through a static member. It is cleared before the base
        // class takes the scene down, so the next test does not start with a face from this one.
        Uploads::roomBoxFloorFace = {};
        UploadsTest::TearDown();
    }

    // The body the server got for a save with the floor turned by yaw.
    Json Save(const std::string& cameraset_type, float yaw) {
        SceneDataController::Instance()->cameraset_type = cameraset_type;
        floor->transform()->SetEulerAngles({0, yaw, 0});
        // A save needs a registered photo; without one nothing would be sent.
        hub->return_photodata = kRegistered;
        const std::size_t sent = server.Commands().size();
        bool answered = false;
        hub->addUserPhoto([&](const Json*) { answered = true; }, 1080, 1920);
        EXPECT_TRUE(Until([&] { return answered; }));
        const auto commands = server.Commands();
        // Empty when no new command arrived, so a save that sent nothing fails in the comparison
        // and not by reading an older body.
        return commands.size() > sent ? commands.back().message["val"] : Json();
    }

    engine::SceneObject* floor = nullptr;
    StandInServer::Reply saveReply = StandInServer::Val({{"$id", "c1"}});
};

// Height becomes z and depth becomes y: the camera at (0, 1.5, 2) is sent as x 0, y 2000, z 1500,
// all as text. Its pitch of 10 is sent as 90 - 10 = 80. Floor corners keep x and send z as y, so
// (1.2, 0, 3.4) becomes 1200, 3400.
TEST_F(CameraSettingSaveTest, BodyOfAPhotoRoom) {
    const Json golden = Json::parse(R"({
        "user_id": "u1", "width": 1080, "height": 1920,
        "camera": {"fov": 50, "near": 300, "far": 100000,
                   "position": {"x": "0", "y": "2000", "z": "1500"},
                   "rotation": {"x": "80", "y": "0", "z": "0"}},
        "perspective": {"proportion": 1.5,
                        "position": {"x": 0, "y": 0, "z": 0},
                        "rotation": {"x": -30, "y": 0, "z": 0},
                        "point": {"1": {"x": 1200, "y": 3400}, "2": {"x": -1200, "y": 3400},
                                  "3": {"x": -1200, "y": -1000}, "4": {"x": 1200, "y": -1000}},
                        "top": 2500, "bottom": 0},
        "user_photo": "p9", "filename": "stored.jpg", "cameraset_type": "4", "lang_type": 1})");
    Json body = Save("4", 30);
    // Millimetres from metres in floats: compare the numbers to a micrometre.
    for (const char* key : {"near", "far"}) {
        // Each float is compared with a tolerance and then replaced by the expected number, so the
        // exact comparison at the end can cover the rest of the body.
        EXPECT_NEAR(body["camera"][key].get<double>(), golden["camera"][key].get<double>(), 1e-3) << key;
        body["camera"][key] = golden["camera"][key];
    }
    for (auto& [name, point] : body["perspective"]["point"].items())
        for (const char* axis : {"x", "y"}) {
            EXPECT_NEAR(point[axis].get<double>(), golden["perspective"]["point"][name][axis].get<double>(),
                        1e-3);
            point[axis] = golden["perspective"]["point"][name][axis];
        }
    EXPECT_NEAR(body["perspective"]["rotation"]["x"].get<double>(), -30, 1e-3);
    // The yaw is negated on the way out, 30 to -30, and is likewise evened out before the exact
    // comparison.
    body["perspective"]["rotation"]["x"] = -30;
    EXPECT_EQ(Unordered(body), Unordered(golden));
}

// The yaw is negated and brought into the half turn either side of zero: 300 is the same as -60
// and is sent as 60. Type 6 sends 0 whatever the floor does.
TEST_F(CameraSettingSaveTest, RoomYaw) {
    const struct {
        const char* type;
        float floorYaw;
        double sent;
    } cases[] = {{"4", 30, -30}, {"4", 300, 60}, {"6", 300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.floorYaw));
        const Json yaw = Save(c.type, c.floorYaw)["perspective"]["rotation"]["x"];
        EXPECT_NEAR(yaw.get<double>(), c.sent, 1e-3);
        // JSON tells 0 from 0.0, so the kind of number is checked as well as its value.
        EXPECT_EQ(yaw.is_number_integer(), std::string(c.type) == "6") << "an AR room sends the integer 0";
    }

    // Without the room box editor's floor face the room goes unturned, and the log says so.
    Uploads::roomBoxFloorFace = {};
    // A missing face does not stop the save; the yaw falls back to 0.
    EXPECT_NEAR(Save("4", 30)["perspective"]["rotation"]["x"].get<double>(), 0, 1e-3);
    EXPECT_TRUE(Logged("no room box floor face is set"));
}

// The caller hears exactly once in each case, with null for anything but an accepted save.
TEST_F(CameraSettingSaveTest, OnlyAnAcceptedSaveReachesTheCallerWithItsValue) {
    const struct {
        // The second row carries an id together with the refusing code 500, so the code must
        // decide and not the presence of a value.
        const char* what;
        StandInServer::Reply reply;
        std::optional<std::string> id; // none: the caller hears of no saved room
    } cases[] = {
        {"accepted", StandInServer::Val({{"$id", "c1"}}), "c1"},
        {"refused with a value", StandInServer::Val({{"$id", "stale"}}, 500), std::nullopt},
        {"no message", {200, "oops", "text/plain"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        saveReply = c.reply;
        hub->return_photodata = kRegistered;
        int calls = 0;
        std::optional<std::string> id;
        hub->addUserPhoto(
            [&](const Json* val) {
                ++calls;
                // The value may be null, and id then stays empty, which is what the refused rows
                // expect.
                if (val) id = (*val)["$id"].get<std::string>();
            },
            1080, 1920);
        ASSERT_TRUE(Until([&] { return calls > 0; }));
        Settle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(id, c.id);
    }

    hub->return_photodata.reset();
    const std::size_t sent = server.Commands().size();
    bool heardNone = false;
    hub->addUserPhoto([&](const Json* val) { heardNone = !val; }, 1080, 1920);
    // Checked without running a frame: with no registered photo the callback comes before
    // addUserPhoto returns.
    EXPECT_TRUE(heardNone) << "without a registered photo nothing is saved";
    Settle();
    EXPECT_EQ(server.Commands().size(), sent);
}

TEST_F(UploadsTest, UsageRecordsReachTheHostAndTheServerAndNoLog) {
    server.OnCommand("velmor", "add", [](const Json&) { return StandInServer::Message({{"err", 200}}); });
    hub->scheme_edit_type = "template";
    hub->is_own = "1";
    hub->scheme_edit_from = "app";
    // Log lines and host calls from the start-up are dropped, so the checks below see only what
    // this event causes.
    log.clear();
    host.calls.clear();
    hub->OnDesignVisit.Raise();
    ASSERT_TRUE(Until([&] { return !server.Commands().empty(); }));

    std::vector<std::string> records;
    for (const auto& call : host.calls)
        if (call.method == "Tolka_RecordVelmor") records.push_back(call.arguments.at(0));
    ASSERT_EQ(records.size(), 1u);
    Json record = Json::parse(records[0]);
    const std::string time = record["items"][0]["data"]["time"];
    EXPECT_FALSE(time.empty());
    // The time is text made of digits only. It differs from run to run, so it is replaced by T
    // before the records are compared.
    EXPECT_EQ(time.find_first_not_of("0123456789"), std::string::npos) << time;
    record["items"][0]["data"]["time"] = "T";
    EXPECT_EQ(record, Json::parse(R"({"brand": "fennick", "key": "record-key",
        "items": [{"tag": "quennet.lumora.realPhotos.visit", "userid": "u1", "enter": "app", "session": "",
                   "data": {"time": "T", "enter": "app", "lower_platform": "android", "is_own": "1",
                            "scheme_edit_type": "template", "scheme_edit_from": "app",
                            "scheme_edit_opt": "create", "scheme_edit_channel": "fennick"}}]})"));

    const StandInServer::Received sent = server.Commands().back();
    EXPECT_EQ(sent.message["cmd"], "velmor");
    EXPECT_EQ(sent.message["subcmd"], "add");
    Json served = sent.message["val"];
    // The channel adds lang_type to what it sends. With that field taken out, the server's record
    // must equal the host's.
    EXPECT_EQ(served["lang_type"], 1);
    served.erase("lang_type");
    served["items"][0]["data"]["time"] = "T";
    EXPECT_EQ(served, record);
    Settle();
    EXPECT_FALSE(Logged("record-key")) << "the record key reaches no log";
    EXPECT_FALSE(Logged("quennet.lumora.realPhotos.visit")) << "no part of a usage record reaches a log";

    // Without a host the record carries no key.
    engine::host::HostActivity* previous = engine::host::SetCurrent(nullptr);
    // The key comes from the host, so without one it is an empty text and not an error.
    EXPECT_EQ(Uploads::UsageRecord(*hub, "t")["key"], "");
    engine::host::SetCurrent(previous);
}

TEST_F(UploadsTest, TurnedPhotoReplacesTheBackground) {
    // 32 × 16, its top-left quarter red: big enough blocks to come through JPEG.
    engine::Texture2D photo(32, 16);
    std::vector<engine::Color> colors;
    // Rows run from the bottom up, so y from 8 upwards is the upper half and, with x below 16, the
    // top-left quarter.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            colors.push_back(x < 16 && y >= 8 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1});
    photo.SetPixels(colors);
    SceneDataController* scene = SceneDataController::Instance();
    const auto original = std::make_shared<const engine::Sprite>(
        engine::Sprite{std::make_shared<const engine::Texture2D>(photo), {0, 0, 32, 16}});

    // A turn of 90 sends (x, y) to (y, 31 - x), so (4, 12) lands on (12, 27). For 180 it is (31 -
    // 4, 15 - 12) = (27, 3), and for 270 (15 - 12, 4) = (3, 4). Quarter turns swap width and
    // height.
    const struct {
        int turn;
        int width, height;
        int redX, redY; // where source pixel (4, 12) of the red quarter went
    } cases[] = {{0, 32, 16, 4, 12}, {90, 16, 32, 12, 27}, {180, 32, 16, 27, 3}, {270, 16, 32, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        // Put back for every row, because a turn replaces the background and the next row would
        // otherwise turn an already turned picture.
        scene->background = original;
        hub->rotate_Image = c.turn;
        engine::Texture2D sent(0, 0);
        // The returned bytes are an encoded picture and are decoded here to look at single pixels.
        ASSERT_TRUE(sent.LoadImage(hub->RotateWithAngle()));
        EXPECT_EQ(sent.width(), c.width);
        EXPECT_EQ(sent.height(), c.height);
        // Half is enough, since JPEG shifts the colours a little.
        EXPECT_GT(sent.GetPixel(c.redX, c.redY).r, 0.5f);
        // Compares pointers: with no turn the same sprite stays in place, and any other turn puts
        // a new one there.
        EXPECT_EQ(scene->background == original, c.turn == 0);
        EXPECT_EQ(scene->background->texture->width(), c.width);
        EXPECT_EQ(scene->background->rect.width, static_cast<float>(c.width));
    }
    scene->background.reset();
    // Without a background there is nothing to send, and the result is empty.
    EXPECT_TRUE(hub->RotateWithAngle().empty());
}

} // namespace
} // namespace app
