#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "scenes/AdjustScreen.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/MeshController.h"
#include "scenes/SceneBuildList.h"
#include "scenes/ScrollViewRuler.h"
#include "scenes/SelectTool.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/ScorllViewAutoHandler.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using app::AdjustScreen;
using app::CanvasOverlayEventsController;
using app::DataManager;
using app::SceneDataController;
using engine::Vector3;
using Record = testing_support::StandInServer::PhotoRoomAnswers::Record;

// The photo framing on its own: a main camera, the photo's size in the scene state.
class AdjustScreenTest : public testing::Test {
  protected:
    // CC is static and is given just a width and a height, so the camera it changes has to be
    // found through the scene, hence the MainCamera tag.
    void SetUp() override {
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        engine::SceneObject* photo = engine::SceneObject::Create("Image_Background");
        image = photo->AddComponent<engine::Image>();
        adjust = photo->AddComponent<AdjustScreen>();
        adjust->background = image;
    }
    // Leaves the texture null: the framing works from the sprite's rectangle alone.
    void Photo(float width, float height) {
        SceneDataController::Instance()->background =
            std::make_shared<const engine::Sprite>(engine::Sprite{nullptr, {0, 0, width, height}});
    }

    test::Harness harness;
    engine::Camera* camera = nullptr;
    engine::Image* image = nullptr;
    AdjustScreen* adjust = nullptr;
};

TEST_F(AdjustScreenTest, UprightTurnsAspectClassesAndTheLetterbox) {
    engine::Screen::SetSize(1080, 1920);
    // The screen's width over height, 0.5625. With p for that of the upright photo, a photo wider
    // than the screen gets the height s / p - 0.1 and is centred by y = (1.1 - s / p) / 2; for p =
    // 0.75 that is 0.65 and 0.175.
    const float s = 1080.0f / 1920;
    const struct {
        float width, height;
        int angle;
        // Judged after the turn: 4000 x 3000 turned by 90 stands 3 to 4 and falls into class 1,
        // like 3000 x 4000. Shapes without a class of their own, such as 1.4 to 1, give 0.
        int aspectClass;
        // The image is turned by the rest of the circle: an angle of 90 shows as 360 - 90 = 270.
        float shownZ;
        // A quarter turn swaps the sides, so the width is scaled by 4 / 3 and the height by 3 / 4
        // to fit the frame once turned; a half turn needs no scaling.
        Vector3 shownScale;
        // A photo narrower than the screen keeps the height of 0.9, and its width is 0.9 * 0.25 /
        // 0.5625 = 0.4 for 1000 x 4000.
        engine::Rect viewport;
    } cases[] = {
        {4000,
         3000,
         90,
         1,
         270,
         {4.0f / 3, 0.75f, 1},
         {0.05f, (1.1f - s / 0.75f) / 2, 0.9f, s / 0.75f - 0.1f}},
        {4000,
         3000,
         270,
         1,
         90,
         {4.0f / 3, 0.75f, 1},
         {0.05f, (1.1f - s / 0.75f) / 2, 0.9f, s / 0.75f - 0.1f}},
        {3000, 4000, 180, 1, 180, {1, 1, 1}, {0.05f, (1.1f - s / 0.75f) / 2, 0.9f, s / 0.75f - 0.1f}},
        {1000, 1000, 0, 4, 0, {1, 1, 1}, {0.05f, (1.1f - s) / 2, 0.9f, s - 0.1f}},
        {1920, 1080, 0, 2, 0, {1, 1, 1}, {0.05f, (1.1f - s * 1080 / 1920) / 2, 0.9f, s * 1080 / 1920 - 0.1f}},
        {1400, 1000, 0, 0, 0, {1, 1, 1}, {0.05f, (1.1f - s / 1.4f) / 2, 0.9f, s / 1.4f - 0.1f}},
        {1080, 1920, 0, 3, 0, {1, 1, 1}, {0.05f, 0.05f, 0.9f, 0.9f}},
        {1000, 4000, 0, 0, 0, {1, 1, 1}, {0.3f, 0.05f, 0.4f, 0.9f}}, // narrower than the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " turned " +
                     std::to_string(c.angle));
        Photo(c.width, c.height);
        adjust->HandlerPhoto(c.angle);
        EXPECT_EQ(adjust->photoScaleIndex, c.aspectClass);
        EXPECT_NEAR(image->transform()->localEulerAngles().z, c.shownZ, 1e-3);
        EXPECT_NEAR((image->transform()->localScale - c.shownScale).magnitude(), 0, 1e-5);
        EXPECT_NEAR(camera->rect.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(camera->rect.y, c.viewport.y, 1e-5);
        EXPECT_NEAR(camera->rect.width, c.viewport.width, 1e-5);
        EXPECT_NEAR(camera->rect.height, c.viewport.height, 1e-5);
    }
}

TEST_F(AdjustScreenTest, APictureFarWiderThanTheScreenKeepsTheViewport) {
    engine::Screen::SetSize(1080, 1920);
    // Values the framing would not give by itself, so an untouched viewport can be told from a
    // recomputed one. For 20 to 1 the height would come to 0.5625 / 20 - 0.1, about -0.07.
    camera->rect = {0.1f, 0.2f, 0.3f, 0.4f};
    AdjustScreen::CC(20000, 1000); // s / p - 0.1 would be negative
    EXPECT_FLOAT_EQ(camera->rect.height, 0.4f);
    EXPECT_FLOAT_EQ(camera->rect.width, 0.3f);
    AdjustScreen::CC(1000, 0);
    EXPECT_FLOAT_EQ(camera->rect.height, 0.4f);
}

TEST_F(AdjustScreenTest, FieldOfViewTableBoundsAndTheTurnReset) {
    Photo(1920, 1080); // aspect class 2
    camera->fieldOfView = 61;
    adjust->HandlerPhoto(0); // an empty table, the default, changes nothing
    EXPECT_FLOAT_EQ(camera->fieldOfView, 61);
    // The row is chosen by the class set through FovTypeIndex, the column by the photo's aspect
    // class, here 2. The middle row ends after two values, so it has none for this photo.
    adjust->fovs = {
        {"normal", {30, 31, 32, 33, 34}}, {"short row", {40, 41}}, {"wide", {50, 51, 52, 53, 54}}};
    const struct {
        int fovClass;
        // The order counts: 2 sets 52 first, then the short row, -1 and 3, which is past the last
        // row, have to leave it alone; 0 shows at the end that a good index still takes effect.
        float fov;
    } cases[] = {{2, 52}, {1, 52}, {-1, 52}, {3, 52}, {0, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fovClass);
        adjust->FovTypeIndex(c.fovClass);
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov);
    }
    adjust->FovTypeIndex(2);
    adjust->HandlerPhoto(0);
    EXPECT_EQ(adjust->FovTypeIndex(), 0) << "a turn starts again at the first class";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 32);
}

// A photo room session on the examples' photo, served by the stand-in server, up to the set-up scene.
class PhotoRoomWizardTest : public testing::Test {
  protected:
    // The answers of host and server are laid down before the connection and the entry scene
    // start. A fatal failure in here keeps the test body from running, so the tests can use wizard
    // without checking it for null.
    void SetUp() override {
        app::EventManager::ResetInstance();
        const auto examples = harness.resourceRoot().parent_path() / "examples";
        answers = server.ServePhotoRoom();
        host.language = std::string("1");
        host.serverAddress = nlohmann::ordered_json{{"Tarnwell", server.ChannelAddress()},
                                                    {"Olvey", server.Address() + "/upload"},
                                                    {"Durrak", server.Address()},
                                                    {"File", server.Address() + "/files/"}}
                                 .dump();
        // TextureBytes carries the path of the photo here, not its bytes.
        host.interfaceData = nlohmann::ordered_json{{"SceneIndex", 1},
                                                    {"uid", "u1"},
                                                    {"token", "t"},
                                                    {"type", "add"},
                                                    {"TextureBytes", (examples / "room.jpg").string()}}
                                 .dump();
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEntryScene);
        ASSERT_TRUE(
            harness.RunUntilReal([] { return DataManager::Instance() && DataManager::Instance()->async; }));
        DataManager& hub = *DataManager::Instance();
        hub.RemoveEvent();
        // The loaded scene is held back until this is set, so RemoveEvent has run before it opens.
        hub.async->allowSceneActivation = true;
        ASSERT_TRUE(
            harness.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "AddModel"; }, 3));
        harness.Frame();
        app::UIRoot* root = app::UIRoot::Instance();
        wizard = root ? root->GetComponent<CanvasOverlayEventsController>() : nullptr;
        ASSERT_NE(wizard, nullptr);
        ASSERT_EQ(wizard->t.get(), app::MeshController::Instance()) << "the scene's own box, no second one";
    }
    void TearDown() override { app::EventManager::ResetInstance(); }

    // Sends and awaits the photo: the box step is open and the photo registered.
    void ToTheBoxWithThePhoto() {
        // The wait is for the server's registration of the photo. ASSERT_TRUE returns from this
        // function alone, which therefore has to be void.
        wizard->StepFirstNext();
        ASSERT_TRUE(
            harness.RunUntilReal([] { return DataManager::Instance()->return_photodata.has_value(); }));
    }
    std::size_t Sent(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& posted : server.Posts())
            n += posted.path == path;
        return n;
    }
    std::size_t Commands(const std::string& subcmd) const {
        std::size_t n = 0;
        for (const auto& command : server.Commands())
            n += command.message.value("subcmd", "") == subcmd;
        return n;
    }
    // Passing true takes in inactive children, so a label can be read while its panel is hidden.
    static std::string Label(const engine::Ref<engine::Button>& button) {
        return button->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
    }
    std::string BusyText() const {
        return wizard->image_Loading->GetComponentInChildren<engine::Text>(true)->text;
    }
    // Empty when no warning is up, so a comparison fails instead of reading through null.
    static std::string Toast() {
        auto* toast = app::UIRoot::Instance()->gameObject()->GetComponentInChildren<WarningMessageT>();
        return toast && toast->Text_Contont ? toast->Text_Contont->text : "";
    }
    using WarningMessageT = app::WarningMessage;
    static std::string Text(const char* key) { return DataManager::Instance()->getLanguageValue(key); }
    bool EditorOpened() {
        return harness.RunUntilReal(
            [] { return engine::SceneManager::GetActiveScene().name() == "BoxTest"; });
    }

    test::Harness harness;
    testing_support::StandInServer server;
    testing_support::RecordingHost host;
    std::shared_ptr<testing_support::StandInServer::PhotoRoomAnswers> answers;
    // Found in the AddModel scene; no test reads it once EditorOpened has succeeded.
    CanvasOverlayEventsController* wizard = nullptr;
};

TEST_F(PhotoRoomWizardTest, TurnsStopAtTheBoxStepAndThePhotoGoesUpOnceAsJpeg) {
    DataManager& hub = *DataManager::Instance();
    // A left turn takes 90 off and wraps: 0 goes to 270, not to -90. The two right turns below
    // bring the angle from 90 back to 270 before the photo is sent.
    for (int expected : {270, 180, 90}) {
        wizard->TurnLeft();
        EXPECT_EQ(hub.rotate_Image, expected);
    }
    wizard->TurnRight();
    EXPECT_EQ(hub.rotate_Image, 180);
    wizard->TurnRight();
    ToTheBoxWithThePhoto();
    EXPECT_FALSE(wizard->turnLeft->gameObject()->activeSelf());
    EXPECT_FALSE(wizard->turnRight->gameObject()->activeSelf());
    EXPECT_TRUE(wizard->panal_Controller->activeSelf());
    EXPECT_TRUE(wizard->panal_StepOne->activeSelf());
    EXPECT_FALSE(wizard->panal_StepFirst->activeSelf());
    wizard->StepOneReturn();
    EXPECT_TRUE(wizard->panal_StepFirst->activeSelf());
    EXPECT_FALSE(wizard->panal_Controller->activeSelf());
    EXPECT_FALSE(wizard->t->b);
    wizard->StepFirstNext();
    // Gives a second upload time to arrive, had going through the step again sent one.
    harness.Advance(1);
    EXPECT_FALSE(wizard->turnLeft->gameObject()->activeSelf()) << "the turn buttons never come back";
    ASSERT_EQ(Sent("/upload"), 1u);
    ASSERT_EQ(Commands("addUserPhoto"), 1u);
    const std::string file = server.Posts().front().parts.at("uploadfile").content;
    ASSERT_GE(file.size(), 2u);
    // A JPEG file starts with the bytes FF D8.
    EXPECT_EQ(static_cast<unsigned char>(file[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(file[1]), 0xD8);
    EXPECT_EQ(hub.return_photodata->value("filename", ""), "photos/room-photo-1.jpg");
}

TEST_F(PhotoRoomWizardTest, PresetHeightLabelAndARulerMeasureSetTheScale) {
    ToTheBoxWithThePhoto();
    SceneDataController& scene = *SceneDataController::Instance();
    const float high = wizard->t->high;
    // The scale is in units per metre: the box's height stands for 2.8 m until a measure is
    // applied, hence the 280cm.
    EXPECT_FLOAT_EQ(scene.scale, high / 2.8f);
    for (const auto* button : {&wizard->height_Right, &wizard->height_Left})
        EXPECT_EQ(Label(*button), "280cm");
    const int width = wizard->showValue_width;
    EXPECT_EQ(Label(wizard->width_Up), std::to_string(width) + "cm");

    // Refused measures change nothing.
    for (float metres : {0.0f, -1.0f}) {
        EXPECT_FALSE(wizard->ApplyMeasure(metres));
        EXPECT_FLOAT_EQ(scene.scale, high / 2.8f);
        EXPECT_FALSE(wizard->isSetRular);
    }
    // 1 takes the measure as the height, 2 as the width.
    wizard->setRular_Type = 1;
    ASSERT_TRUE(wizard->ApplyMeasure(0.3f));
    EXPECT_TRUE(wizard->isSetRular);
    EXPECT_FLOAT_EQ(scene.scale, high / 0.3f);
    EXPECT_EQ(Label(wizard->height_Left), "30cm");
    EXPECT_EQ(wizard->showValue_width, static_cast<int>(std::lround(width * 0.3f / 2.8f)))
        << "the width follows the new scale";

    wizard->setRular_Type = 2;
    // The width is measured along the far wall's bottom edge, from v2 to v3.
    const float across = (wizard->t->v2 - wizard->t->v3).magnitude();
    ASSERT_TRUE(wizard->ApplyMeasure(3.45f));
    EXPECT_FLOAT_EQ(scene.scale, across / 3.45f);
    EXPECT_EQ(Label(wizard->width_Down), "345cm");
}

TEST_F(PhotoRoomWizardTest, TheRulerOpensOnALabelAndItsValueSetsTheScale) {
    ToTheBoxWithThePhoto();
    SceneDataController& scene = *SceneDataController::Instance();
    app::ScrollViewRuler& ruler = *wizard->scrollViewRuler;
    // A box 3 wide and 2.8 high, whatever the scene's preset.
    wizard->t->CreateNewTypeBox({1.5f, -1.4f, -0.5f}, {1.5f, -1.4f, 4}, {-1.5f, -1.4f, 4},
                                {-1.5f, -1.4f, -0.5f}, 2.8f);
    // Makes the starting values known: 3 units count as 3.45 m, so the box is 345cm wide and 2.8 *
    // 3.45 / 3 = 3.22 m high.
    wizard->setRular_Type = 2;
    ASSERT_TRUE(wizard->ApplyMeasure(3.45f));
    ASSERT_EQ(wizard->showValue_width, 345);

    const struct {
        const char* what;
        bool defaultSide;
        float arrowZ; // the arrow along the measured edge
        int type;
    } cases[] = {
        {"height at the left", true, 0, 1},
        {"width along the top", true, 270, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the click, as the pass changes it. In the first pass it is 322, so the ruler
        // opens at 3 m and 22 cm; the 30 cm set there shrink the width to 3 * 0.3 / 2.8, about
        // 0.32 m, and the second pass opens at 0 and 32.
        const int shown = c.type == 2 ? wizard->showValue_width : wizard->showValue_height;
        if (c.type == 1)
            wizard->SetHeightButtonClick(c.defaultSide);
        else
            wizard->SetWidthButtonClick(c.defaultSide);
        EXPECT_TRUE(wizard->panal_SetScaleTool->activeSelf());
        EXPECT_FALSE(wizard->panal_Controller->activeSelf());
        EXPECT_FALSE(wizard->t->b);
        EXPECT_EQ(wizard->setRular_Type, c.type);
        EXPECT_EQ(ruler.ValueM, shown / 100);
        EXPECT_EQ(ruler.ValueCM, shown % 100);
        EXPECT_NEAR(wizard->arrow->transform()->localEulerAngles().z, c.arrowZ, 0.5);

        // Metres first, then centimetres: 0 and 30 make 0.3 m, which is applied by the next step.
        ruler.ChangeValue(0, 30);
        wizard->SetScaleToolNextStep();
        EXPECT_FALSE(wizard->panal_SetScaleTool->activeSelf());
        EXPECT_TRUE(wizard->panal_StepOne->activeSelf());
        EXPECT_TRUE(wizard->t->b);
        const float measured = c.type == 2 ? (wizard->t->v2 - wizard->t->v3).magnitude() : wizard->t->high;
        EXPECT_FLOAT_EQ(scene.scale, measured / 0.3f);
        EXPECT_EQ(Label(c.type == 2 ? wizard->width_Up : wizard->height_Right), "30cm");
    }
    // Cancelling keeps the scale.
    const float scale = scene.scale;
    wizard->SetHeightButtonClick(false);
    // The ruler stands at 5 m, but SetScaleToolReturn closes it without applying a measure.
    ruler.ChangeValue(5, 0);
    wizard->SetScaleToolReturn();
    EXPECT_FLOAT_EQ(scene.scale, scale);
    EXPECT_TRUE(wizard->panal_Controller->activeSelf());
}

TEST_F(PhotoRoomWizardTest, ThePickerSetsTheFieldOfViewClassOrLeavesItOnCancel) {
    ToTheBoxWithThePhoto();
    AdjustScreen& adjust = *wizard->adjustScreen;
    engine::Camera& camera = *engine::Camera::main();
    ASSERT_EQ(wizard->content.size(), 5u);
    EXPECT_EQ(wizard->content[1], Text("wideangle"));
    // Confirming comes first and picks 3; cancelling then stands on 1, and 3 has to stay.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        wizard->SelectFov();
        EXPECT_FALSE(wizard->panal_StepOne->activeSelf());
        EXPECT_FALSE(wizard->t->b);
        auto* picker = app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::SelectTool>();
        ASSERT_NE(picker, nullptr);
        picker->scorllViewAuto->mTempTargetIndex = confirm ? 3 : 1;
        (confirm ? picker->confirmbtn : picker->goback)->onClick.Raise();
        harness.Frame();
        EXPECT_TRUE(wizard->panal_StepOne->activeSelf());
        EXPECT_TRUE(wizard->t->b);
        EXPECT_EQ(adjust.FovTypeIndex(), 3);
        // Row 3 for the chosen class, and in it the value for the photo's aspect class.
        EXPECT_FLOAT_EQ(camera.fieldOfView, adjust.fovs[3].fovs[adjust.photoScaleIndex]);
    }
}

TEST_F(PhotoRoomWizardTest, FinishWithoutAMeasureWarnsThenSavesTheRoomAndOpensTheEditorOnIt) {
    ToTheBoxWithThePhoto();
    // No measure was applied, so the step asks first and sends nothing until FinishWithNoSize.
    wizard->StepOneNextStep();
    EXPECT_TRUE(wizard->panal_Warning->activeSelf());
    EXPECT_EQ(Commands("addcamerasettingmax"), 0u);
    wizard->FinishWithNoSize();
    wizard->FinishWithNoSize(); // a second finish while the first is under way
    EXPECT_FALSE(wizard->panal_Warning->activeSelf());
    EXPECT_EQ(BusyText(), Text("Wait"));
    ASSERT_TRUE(EditorOpened());
    EXPECT_EQ(Commands("addcamerasettingmax"), 1u);
    const SceneDataController& scene = *SceneDataController::Instance();
    EXPECT_EQ(scene._id, "room-1");
    EXPECT_FLOAT_EQ(scene.high, 2.8f);
    EXPECT_FLOAT_EQ(scene.scale, 1) << "the preset scale: the box counts as 2.8 m high";
    ASSERT_EQ(scene.pointers.size(), 4u);
    // The floor lies 1.4 below the origin, half of the 2.8 m, and this is its far right corner.
    EXPECT_NEAR((scene.pointers[1] - Vector3{1, -1.4f, 4}).magnitude(), 0, 1e-5);
}

TEST_F(PhotoRoomWizardTest, ARefusedOrIdlessRoomRecordGoesBackToTheBoxAndMayBeFinishedAgain) {
    ToTheBoxWithThePhoto();
    // With a measure applied, StepOneNextStep goes straight on to saving, past the warning.
    wizard->ApplyMeasure(2.8f);
    for (Record answer : {Record::Refused, Record::WithoutId}) {
        SCOPED_TRACE(static_cast<int>(answer));
        answers->record = answer;
        // Counted afresh for each answer, because the commands of earlier tries stay in the
        // server's record.
        const std::size_t before = Commands("addcamerasettingmax");
        wizard->StepOneNextStep();
        ASSERT_TRUE(harness.RunUntilReal([&] { return !wizard->Finishing(); }));
        EXPECT_EQ(Commands("addcamerasettingmax"), before + 1);
        EXPECT_FALSE(wizard->image_Loading->activeSelf()) << "\"Wait\" is taken away";
        EXPECT_TRUE(wizard->panal_StepOne->activeSelf());
        EXPECT_TRUE(wizard->panal_Controller->activeSelf());
        EXPECT_TRUE(wizard->t->b);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AddModel");
    }
    answers->record = Record::Created;
    wizard->StepOneNextStep();
    ASSERT_TRUE(EditorOpened());
    EXPECT_EQ(SceneDataController::Instance()->_id, "room-1");
}

TEST_F(PhotoRoomWizardTest, FailedUploadTextsAndTheUploadSentAgain) {
    answers->refuseUpload = true;
    wizard->ApplyMeasure(2.8f);
    wizard->StepFirstNext();
    // No frame has been run since the photo step, so the wizard has no outcome of the upload yet
    // and shows a busy text instead of saving.
    wizard->StepOneNextStep(); // before the photo has gone: still under way
    EXPECT_TRUE(wizard->image_Loading->activeSelf());
    EXPECT_EQ(BusyText(), Text("tip_uploadImage_err"));
    ASSERT_TRUE(harness.RunUntilReal([] { return DataManager::Instance()->uploadfail; }));
    harness.Advance(2.5);
    EXPECT_FALSE(wizard->image_Loading->activeSelf()) << "the busy text goes after 2 s";
    EXPECT_EQ(Sent("/upload"), 1u);

    answers->refuseUpload = false;
    // This press warns of the failed upload and starts it again; saving takes another press once
    // the photo is registered.
    wizard->StepOneNextStep();
    EXPECT_EQ(Toast(), Text("failedupload"));
    ASSERT_TRUE(harness.RunUntilReal([] { return DataManager::Instance()->return_photodata.has_value(); }));
    EXPECT_EQ(Sent("/upload"), 2u) << "a refused upload goes out again on the next try";
    wizard->StepOneNextStep();
    ASSERT_TRUE(EditorOpened());
    EXPECT_EQ(Commands("addcamerasettingmax"), 1u);
}

TEST_F(PhotoRoomWizardTest, AnUploadWithoutAReplyIsSentAgainAfterAMinute) {
    // A 503 is taken neither as a registered photo nor as a refusal, so the wizard goes on
    // treating the upload as under way until kUploadPatience has passed.
    server.OnPath("/upload", [](const std::string&) {
        return testing_support::StandInServer::Reply{503, "down", "text/plain"};
    });
    wizard->ApplyMeasure(2.8f);
    wizard->StepFirstNext();
    ASSERT_TRUE(harness.RunUntilReal([&] { return Sent("/upload") == 1; }));
    harness.Advance(1);
    wizard->StepOneNextStep();
    EXPECT_EQ(BusyText(), Text("tip_uploadImage_err"));
    harness.Advance(2);
    EXPECT_EQ(Sent("/upload"), 1u) << "not before a minute has passed";
    // 3 s have been advanced up to here; this carries the wait over the limit, and it is the next
    // press that sends the photo again.
    harness.Advance(CanvasOverlayEventsController::kUploadPatience);
    wizard->StepOneNextStep();
    ASSERT_TRUE(harness.RunUntilReal([&] { return Sent("/upload") == 2; }));
}

} // namespace
