#include "ar/MCamera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "session/SceneDataController.h"
#include "shell/DelayedMessage.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"
#include "tests/ar/ARModeFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>

using app::ARStatue;
using ar_test::ARMode;
using Json = nlohmann::ordered_json;

namespace {

class CaptureTest : public testing::Test {
  protected:
    // The small screen fixes numbers used below: the middle pixel is (60, 100) and the saved page
    // is 120 wide.
    void SetUp() override { engine::Screen::SetSize(120, 200); }
    // The album folder is static, so a test that changes it would otherwise affect the next one.
    void TearDown() override { app::MCamera::albumFolder = "DCIM/Lumora"; }

    // The ground found, a product placed in the middle of the view, the panel back to state 2.
    void Place() {
        renderer.emplace(harness.runtime());
        ASSERT_TRUE(renderer->active());
        ASSERT_TRUE(ar.Ground());
        // Keeps the first-product tip from opening and hiding the panel.
        app::ModelPool::Instance()->firstTime = false;
        ar.driver->OnSelectProduct(ar.Tile("chair", {600, 600, 600}));
        // Selecting only starts the aiming; this frame puts the marker where the centre ray meets
        // the floor, and OnPlace uses that spot.
        harness.Frame();
        ar.driver->OnPlace();
        // Placing also selects the new product, so the selection is cleared to bring the panel
        // back.
        ar.products().SetCurrentProduct(nullptr);
        harness.Frame();
        // A record without units shows nothing once assembled: its box stands for the model.
        ar.products().products.front()->GetChild(0)->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    }
    // A missing folder gives an empty list. File names begin with the date, so sorting puts them
    // in order of time.
    std::vector<std::filesystem::path> Album() const {
        std::vector<std::filesystem::path> files;
        const auto folder = std::filesystem::path(engine::Paths::PersistentDataPath()) / "DCIM" / "Lumora";
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Gives the value of the last matching command, or nothing if none was sent. A match without a
    // value still counts, as a null Json.
    std::optional<Json> Sent(const char* subcmd) const {
        std::optional<Json> found;
        for (const auto& received : ar.server.Commands())
            if (received.message.value("subcmd", "") == subcmd) found = received.message.value("val", Json());
        return found;
    }
    void PressPicture() { ar.panel->buttonPanelOne->Button_TakePicture->onClick.Raise(); }
    // True after a failed save as well as a good one. Call it once the panel has left
    // CheckPanelEnd, or it returns at once.
    bool SaveEnded() {
        return harness.RunUntilReal([&] { return ar.panel->State() == ARStatue::CheckPanelEnd; }, 10, 2);
    }
    // Sum of the channel differences without alpha: black against green gives 1, white against
    // green gives 2.
    static float Distance(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    test::Harness harness;
    ARMode ar{harness};
    std::optional<engine::Renderer> renderer;
};

TEST_F(CaptureTest, APictureGoesToTheAlbumAndSavesADesign) {
    ar.server.ServeARPhotoSave();
    ar.server.OnCommand("bdesignphoto", "createDesignPhoto", [](const Json&) {
        return testing_support::StandInServer::Val({{"$id", "d1"}});
    });
    Place();
    PressPicture();
    // The capture has not happened yet, so the state alone does not show that a press is pending;
    // the second press must still be refused.
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    PressPicture();
    EXPECT_TRUE(ar.Logged("the press is ignored"));
    harness.Advance(0.3);
    EXPECT_EQ(ar.panel->State(), ARStatue::End);
    EXPECT_TRUE(app::UIRoot::Instance()->Image->gameObject()->activeSelf()) << "the frozen frame";
    auto* saving = app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::DelayedMessage>();
    ASSERT_TRUE(saving && saving->text);
    EXPECT_EQ(saving->text->text, app::DataManager::Instance()->getLanguageValue("tip_saveing_dot_exit"));

    const auto album = Album();
    // A single file also shows that the ignored press took no picture.
    ASSERT_EQ(album.size(), 1u);
    EXPECT_TRUE(std::regex_match(album.front().filename().string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.JPG)")))
        << album.front();
    EXPECT_TRUE(ar.Logged("SavePhoto"));
    // The album holds the product over the picture; the background is the picture alone.
    std::ifstream in(album.front(), std::ios::binary);
    const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
    engine::Texture2D full(1, 1), background(1, 1);
    ASSERT_TRUE(full.LoadImage(jpeg));
    ASSERT_TRUE(background.LoadImage(ar.driver->TackPictureBytes));
    // At the middle pixel the background must be nearly green, with 0.1 left for colour loss,
    // while the full picture shows the product there and so must differ clearly.
    EXPECT_LT(Distance(background.GetPixel(60, 100), engine::Color::green()), 0.1f);
    EXPECT_GT(Distance(full.GetPixel(60, 100), engine::Color::green()), 0.3f);

    // The room the save describes: a 40 m square at ground height around the camera, 15 m high.
    const app::SceneDataController& scene = *app::SceneDataController::Instance();
    EXPECT_EQ(scene.cameraset_type, "6");
    ASSERT_EQ(scene.pointers.size(), 4u);
    // The camera stands at x 0 and z 0, so half of 40 m gives corners at 20 and -20. Its 1.5 m
    // height is not carried over: the corners lie at 0.
    EXPECT_NEAR(scene.pointers[0].x, 20, 1e-4);
    EXPECT_NEAR(scene.pointers[0].z, -20, 1e-4);
    EXPECT_NEAR(scene.pointers[2].x, -20, 1e-4);
    EXPECT_NEAR(scene.pointers[0].y, 0, 1e-4);
    EXPECT_NEAR(scene.cameraData.fov, engine::Camera::main()->fieldOfView, 1e-3);

    ASSERT_TRUE(SaveEnded());
    const std::optional<Json> setting = Sent("addcamerasettingmax");
    ASSERT_TRUE(setting);
    // The 15 m room height, in millimetres.
    EXPECT_EQ((*setting)["perspective"]["top"], 15000);
    const std::optional<Json> design = Sent("createDesignPhoto");
    ASSERT_TRUE(design) << "the design is saved";
    EXPECT_EQ((*design)["design_photo_id"], "");
    const Json& data = (*design)["data"];
    EXPECT_TRUE(std::regex_match(data["name"].get<std::string>(), std::regex(R"(AR\d{10})"))) << data["name"];
    EXPECT_EQ(data["application"], "客厅");
    EXPECT_EQ(data["type"], "6");
    EXPECT_EQ(data["camersetting_id"], "cs3");
    // Json compares 120 and 120.0 as equal, so the integer type is checked separately.
    EXPECT_TRUE(data["pagesetting"]["width"].is_number_integer());
    EXPECT_EQ(data["pagesetting"]["width"], 120);
    EXPECT_EQ(data["select"].size(), 1u);
    EXPECT_FALSE(app::UIRoot::Instance()->Image->gameObject()->activeSelf()) << "live again";
    EXPECT_TRUE(ar.panel->Button_Return->gameObject()->activeSelf());

    // A second picture in the same second keeps the first.
    auto* capture = engine::Camera::main()->gameObject()->GetComponent<app::MCamera>();
    // Names go down to the second only, so two calls in a row will usually want the same one. Each
    // must still add a file: one from the press and two here make three.
    capture->TackPicture();
    capture->TackPicture();
    EXPECT_EQ(Album().size(), 3u);
}

// Any failed step of the save gives the view back with its buttons and the failed-upload toast.
TEST_F(CaptureTest, AFailedSaveRestoresThePanel) {
    Place();
    // Each round refuses one step and reuses the same view, so the later rounds also show that the
    // panel works again after a failure.
    for (const char* refused : {"upload", "register", "camerasetting"}) {
        SCOPED_TRACE(refused);
        ar.server.ServeARPhotoSave(refused);
        // Toasts of the round before are removed, so the one found below belongs to this round.
        for (auto* toast :
             app::UIRoot::Instance()->gameObject()->GetComponentsInChildren<app::WarningMessage>())
            engine::Destroy(toast->gameObject());
        PressPicture();
        // Lets the capture begin, so that the wait below does not end on the state from before the
        // press.
        harness.Advance(0.45);
        ASSERT_TRUE(SaveEnded());
        EXPECT_FALSE(app::UIRoot::Instance()->Image->gameObject()->activeSelf());
        EXPECT_TRUE(ar.panel->Button_Return->gameObject()->activeSelf());
        EXPECT_FALSE(ar.panel->buttonPanelFour->Button_Save_Select->gameObject()->activeSelf());
        EXPECT_NE(app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::WarningMessage>(),
                  nullptr);
        // Commands pile up over the rounds, so this covers the earlier ones too: no design is sent
        // once a step before it fails.
        EXPECT_FALSE(Sent("createDesignPhoto"));
    }
}

TEST_F(CaptureTest, RefusalsWithoutCameraPictureOrName) {
    Place();
    ar.server.ServeARPhotoSave();
    // An empty name: the toast, nothing sent.
    ar.panel->SaveARDesignPhoto("", "客厅");
    auto* toast = app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::HUDShowErrMsg>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Err_text->text, app::DataManager::Instance()->getLanguageValue("emptyProductName"));
    // Gives a request that was wrongly queued the chance to show up.
    harness.Frame();
    EXPECT_TRUE(ar.server.Posts().empty());

    // An album folder that cannot be made: logged, the picture still taken.
    std::ofstream(std::filesystem::path(engine::Paths::PersistentDataPath()) / "blocked") << "a file";
    // A plain file already has the name "blocked", so no folder can be made beneath it.
    app::MCamera::albumFolder = "blocked/album";
    auto* capture = engine::Camera::main()->gameObject()->GetComponent<app::MCamera>();
    EXPECT_NE(capture->TackPicture(), nullptr);
    EXPECT_TRUE(ar.Logged("cannot write the album copy"));

    // No camera picture: refused with a log line, the view stays live.
    ar.driver->background->SetEnabled(false);
    PressPicture();
    // Longer than the 0.3 a good press needs to reach End, so an unchanged state means refused and
    // not merely pending.
    harness.Advance(0.5);
    EXPECT_TRUE(ar.Logged("no camera picture to capture"));
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    EXPECT_FALSE(app::UIRoot::Instance()->Image->gameObject()->activeSelf());
    EXPECT_TRUE(ar.server.Posts().empty());
    ar.driver->background->SetEnabled(true);
    // The background gets a frame to deliver a picture again before the press.
    harness.Frame();
    PressPicture();
    harness.Advance(0.3);
    EXPECT_EQ(ar.panel->State(), ARStatue::End) << "a later press works";
}

} // namespace
