/*
 * Checks the build list by loading its scenes and looking at what they wire up. The fixture
 * installs the list, then a session record given to the recording host lets the entry scene choose
 * and hold a load, which Open waits to see completed. The editor tests load the editor scene on
 * top of that and read the camera, buttons and controllers it leaves behind. Singletons and the
 * log sink outlive a single test, so the fixture puts them back at the end.
 */
#include "scenes/SceneBuildList.h"

#include "editing/ClickToCancel.h"
#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using app::DataManager;
using app::SceneDataController;
using Json = nlohmann::ordered_json;

namespace {

// StartSession has to come before Open, because the former makes the entry scene hold the load
// that the latter waits for.
class SceneBuildListTest : public testing::Test {
  protected:
    void SetUp() override {
        app::EventManager::ResetInstance();
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        // The sink captures this fixture, so the previous one must be restored in TearDown;
        // otherwise a later log line would write into a destroyed vector.
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        host.language = "1";
    }
    void TearDown() override {
        engine::Debug::SetSink(previousSink);
        app::EventManager::ResetInstance();
    }

    // The entry scene on a session record, until the hub holds the load of the session's scene.
    DataManager& StartSession(const Json& record) {
        // The record is placed on the host before the entry scene loads, so that it is there when
        // the scene asks for it.
        host.interfaceData = record.dump();
        engine::SceneManager::LoadScene(app::kEntryScene);
        EXPECT_TRUE(
            harness.RunUntil([] { return DataManager::Instance() && DataManager::Instance()->async; }, 3));
        return *DataManager::Instance();
    }
    // The entry scene's loading veil counts to 100 and lets the held scene open.
    bool Open(const std::string& scene) {
        const bool opened =
            harness.RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == scene; }, 10);
        harness.Frame(); // the scene's components start
        return opened;
    }
    // Searches the root objects of the active scene by name and returns null if the canvas is
    // missing. A canvas that is found must have a Button_Return, since the result of Find is used
    // unchecked.
    engine::Button* Button(const char* canvas) {
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name == canvas) return root->Find("Button_Return")->GetComponent<engine::Button>();
        return nullptr;
    }
    // Counts calls equal to Finish with no arguments; a Finish with arguments would not match.
    int Finishes() const {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(),
                                           testing_support::RecordingHost::Call{"Finish", {}}));
    }

    test::Harness harness;
    testing_support::RecordingHost host;
    engine::Debug::Sink previousSink;
    std::vector<std::string> log;
};

// A scene's buildIndex must equal its place in the list. Session records name scenes by this
// number, as with SceneIndex 3 for DravelAR, so reordering the list changes which scene a record
// opens.
TEST_F(SceneBuildListTest, ScenesInBuildOrder) {
    const std::vector<engine::SceneBuild> scenes = app::SceneBuildList();
    const char* names[] = {"MLoading", "AddModel", "BoxTest", "DravelAR", "Loading"};
    ASSERT_EQ(scenes.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(scenes[i].buildIndex, static_cast<int>(i));
        EXPECT_EQ(scenes[i].name, names[i]);
    }
}

// The editor draws the room into a texture shaped as the picture, at most 2048 on its long side,
// shown in a band of the screen.
TEST_F(SceneBuildListTest, EditorSizesItsPictureBand) {
    // On a 1080 by 1920 screen, the 2048 by 1024 picture fills the width and needs 540 of 1920
    // pixels in height, a share of 0.28125. The 540 by 1920 picture fills the height and takes
    // half the width; its texture is 2048 high and 2048 x 540 / 1920 = 576 wide.
    const struct {
        float width, height;
        int textureWidth, textureHeight;
        float bandWidth, bandHeight;
    } cases[] = {
        {2048, 1024, 2048, 1024, 1, 1080.0f / 1920 / 2},             // wider than the screen
        {540, 1920, 576, 2048, 540.0f / 1920 / (1080.0f / 1920), 1}, // narrower: 1024 x 3640 shrunk
    };
    for (const auto& c : cases) {
        SceneDataController* scene = SceneDataController::Instance();
        auto texture = std::make_shared<engine::Texture2D>(1, 1);
        // The sprite's rectangle carries the picture size while the texture behind it is a single
        // pixel, so the expected sizes can come from the rectangle alone. The background is set
        // before the scene loads because the editor sizes its texture from it.
        scene->background =
            std::make_shared<const engine::Sprite>(engine::Sprite{texture, {0, 0, c.width, c.height}});
        engine::SceneManager::LoadScene(app::kEditorScene);
        harness.Frame();
        harness.Frame();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "BoxTest");
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera && camera->targetTexture);
        EXPECT_EQ(camera->targetTexture->width(), c.textureWidth);
        EXPECT_EQ(camera->targetTexture->height(), c.textureHeight);
        EXPECT_FLOAT_EQ(scene->screen_Change_width, c.bandWidth);
        EXPECT_FLOAT_EQ(scene->screen_Change_height, c.bandHeight);
        // The band's centre shows the texture's centre.
        const engine::Vector2 centre = scene->ScreenVectorChange({540, 960});
        EXPECT_NEAR(centre.x, static_cast<float>(c.textureWidth) / 2, 1);
        EXPECT_NEAR(centre.y, static_cast<float>(c.textureHeight) / 2, 1);
    }
}

TEST_F(SceneBuildListTest, EditorReturnButtonLeaves) {
    // SceneIndex 3 leads to DravelAR, and the editor is loaded once that scene is open, so its
    // return button acts within a running session.
    StartSession({{"SceneIndex", 3}, {"uid", "u1"}});
    ASSERT_TRUE(Open("DravelAR"));
    engine::SceneManager::LoadScene(app::kEditorScene);
    harness.Frame();
    harness.Frame();
    ASSERT_NE(Button("Canvas_Editor"), nullptr);
    Button("Canvas_Editor")->onClick.Raise();
    // Leaving shows as exactly one Finish call on the host.
    EXPECT_EQ(Finishes(), 1);
}

// The editor hands its edit panel's buttons to the placed-product controller and deselects by a
// quick tap through the UI root's event system, whose bring-back button it shows the menus with.
TEST_F(SceneBuildListTest, EditorWiresTheSelection) {
    StartSession({{"SceneIndex", 3}, {"uid", "u1"}});
    ASSERT_TRUE(Open("DravelAR"));
    engine::SceneManager::LoadScene(app::kEditorScene);
    harness.Frame();
    const app::ProductsController* products = app::ProductsController::Instance();
    ASSERT_NE(products, nullptr);
    for (const engine::Ref<engine::Button>* button : {&products->button_Cancel, &products->button_Copy,
                                                      &products->button_Delete, &products->button_Recommend})
        EXPECT_TRUE(*button);
    // The layer field holds a bit mask, so it is compared with GetMask and not with a layer
    // number.
    EXPECT_EQ(products->jiaohuLayer.value, engine::LayerMask::GetMask("Gizmo"));
    EXPECT_TRUE(products->stopObjfile);
    ASSERT_TRUE(products->panal_ProductsController);
    EXPECT_FALSE(products->panal_ProductsController->activeSelf());
    ASSERT_NE(app::UIRoot::Instance(), nullptr);
    // Inactive objects are included in the search, so the component is found whether or not its
    // object is active at this moment.
    const auto* cancel =
        app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::ClickToCancel>(true);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->showbuttons);
    EXPECT_EQ(cancel->showbuttons->gameObject()->name, "Button_Showbuttons");
}

} // namespace
