/*
 * Checks how SceneDataController maps points between the screen and the camera's texture, places a
 * pivot, survives scene changes and resets when the session is left. Tests set the band height,
 * zoom and centre directly on the shared instance and then call the mapping, which takes the
 * picture size from the main camera's target. The leaving tests go through Bridging::CallIosMethod
 * and look at both the controller's state and the calls recorded by the host.
 */
#include "session/SceneDataController.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "session/Bridging.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>

using app::SceneDataController;
using engine::Vector2;
using session_test::Json;

namespace {

class SceneDataControllerTest : public session_test::SessionTest {
  protected:
    // The main camera drawing into a texture of that size; none: to the screen.
    void MainCamera(int width, int height) {
        auto* object = engine::SceneObject::Create("Main Camera");
        object->tag = "MainCamera";
        auto* camera = object->AddComponent<engine::Camera>();
        if (width > 0) camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height);
    }

    // Base classes are constructed first, so the harness already runs when the instance is asked
    // for here.
    SceneDataController& scene = *SceneDataController::Instance();
};

// Allows one unit of difference, which covers rounding and taps placed just inside an edge.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1) << what;
    EXPECT_NEAR(actual.y, expected.y, 1) << what;
}

// The screen is 1080 x 1920; a band of the full width and half the height shows a 2048 x 1024 texture.
TEST_F(SceneDataControllerTest, ScreenPointsToTheTextureShown) {
    MainCamera(2048, 1024);
    scene.screen_Change_height = 0.5f;
    scene.center_Larger = {1024, 512};
    // Half of 1920 is a band 960 high, centred from y 480 to 1440. The tap (270, 1200) gives 270 /
    // 1080 * 2048 = 512 and (1200 - 480) / 960 * 1024 = 768. Points exactly on the edge, such as y
    // 480 or x 0, count as off the picture.
    const struct {
        const char* what;
        float zoom;
        Vector2 tap, expected;
    } cases[] = {
        {"centre", 1, {540, 960}, {1024, 512}},
        {"top quarter", 1, {540, 1700}, SceneDataController::kOffPicture},
        {"bottom quarter", 1, {540, 200}, SceneDataController::kOffPicture},
        {"on the band's lower edge", 1, {540, 480}, SceneDataController::kOffPicture},
        {"on the screen's left edge", 1, {0, 960}, SceneDataController::kOffPicture},
        {"band's top left region", 1, {270, 1200}, {512, 768}},
        {"right edge at zoom 2", 2, {1079.9f, 960}, {1536, 512}},
        {"off the screen", 2, {2000, 960}, SceneDataController::kOffPicture},
    };
    for (const auto& c : cases) {
        // Zoom 2 halves the part of the texture in view: a tap at the right edge lies 512 from the
        // centre instead of 1024, hence 1024 + 512 = 1536.
        scene.background_size_times = c.zoom;
        ExpectNear(scene.ScreenVectorChange(c.tap), c.expected, c.what);
    }
}

TEST_F(SceneDataControllerTest, TexturePointsToTheScreen) {
    MainCamera(2048, 1024);
    scene.screen_Change_height = 0.5f;
    scene.background_size_times = 3; // zoom and centre play no part
    scene.center_Larger = {100, 100};
    // Points are clamped to the texture before they are scaled into the band: 5000 becomes 2048
    // and lands on x 1080, and -5 becomes 0 and lands on x 0, y 480.
    const struct {
        const char* what;
        Vector2 point, expected;
    } cases[] = {
        {"centre", {1024, 512}, {540, 960}},
        {"beyond the width: the band's right edge", {5000, 512}, {1080, 960}},
        {"below zero: the band's lower left corner", {-5, -5}, {0, 480}},
        {"top right corner", {2048, 1024}, {1080, 1440}},
    };
    for (const auto& c : cases)
        ExpectNear(scene.ChangeToRealScreenVector(c.point), c.expected, c.what);
}

TEST_F(SceneDataControllerTest, DrawingToTheScreenOrAnEmptyTexture) {
    // A width of 0 leaves the camera without a target texture, so the screen's 1080 x 1920 serves
    // as the picture size.
    MainCamera(0, 0);
    scene.screen_Change_height = 0.5f;
    ExpectNear(scene.ScreenVectorChange({10, 20}), {10, 20}, "no target: unchanged");
    ExpectNear(scene.ChangeToRealScreenVector({1080, 1920}), {1080, 1440}, "no target: the screen's size");

    // Here a target exists but both its sides are 0. A plain division would give 0 / 0, which is
    // not a number and fails the comparison; the point must land on a corner of the band instead.
    engine::Camera::main()->targetTexture = std::make_shared<engine::RenderTexture>(0, 0);
    ExpectNear(scene.ChangeToRealScreenVector({0, 0}), {0, 480}, "an empty texture: no number trouble");
    ExpectNear(scene.ChangeToRealScreenVector({5, 5}), {1080, 1440}, "an empty texture: beyond its edge");
}

TEST_F(SceneDataControllerTest, PivotFollowsTheZoomCentre) {
    MainCamera(2048, 1024);
    scene.center_Larger = {512, 256};
    scene.background_size_times = 2;
    engine::RectTransform& rect = engine::RectTransform::Of(*engine::SceneObject::Create("Background"));
    scene.SetPivot(rect, {0.5f, 0.5f});
    EXPECT_EQ(rect.pivot(), Vector2(0.5f, 0.5f));
    // The centre (512, 256) is a quarter of each side, and so a quarter away from the 0.5 pivot.
    // Times zoom 2 this gives (1024, 512).
    ExpectNear(rect.anchoredPosition(), {2 * 0.25f * 2048, 2 * 0.25f * 1024}, "anchored position");
}

TEST_F(SceneDataControllerTest, InstanceIsOneAndKept) {
    EXPECT_EQ(&scene, SceneDataController::Instance());
    EXPECT_EQ(scene.gameObject()->name, "Singleton of SceneDataController");
    // Index 1 is "PhotoRoom" in the fixture's build list. The same pointer afterwards shows that
    // the controller outlives the scene it was made in.
    engine::SceneManager::LoadScene(1);
    harness().Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "PhotoRoom");
    EXPECT_EQ(&scene, SceneDataController::Instance());
}

TEST_F(SceneDataControllerTest, LeavingResetsTheSessionStateAndFinishesOnce) {
    app::DataManager* hub = CreateHub({{"SceneIndex", 1}, {"uid", "u1"}});
    harness().Frame();
    scene.scale = 4;
    scene.pointers = {{1, 0, 1}, {2, 0, 2}};
    scene.dic_Background["a.jpg"] = std::make_shared<const engine::Sprite>();
    scene.center_Larger = {5, 6};
    hub->val = Json{{"cameraset_type", "1"}};
    int raised = 0;
    // Listeners on three hub events count their calls. Leaving must drop them, so raising the
    // events afterwards leaves the count at 0.
    for (engine::Event<>* event : {&hub->OnDesignFinsh, &hub->OnDesignSave, &hub->OnDesignVisit})
        event->Add([&] { ++raised; });

    EXPECT_EQ(app::Bridging::CallIosMethod("ExitTolka", ""), "OK");
    EXPECT_EQ(scene.scale, 1);
    EXPECT_TRUE(scene.pointers.empty());
    EXPECT_FALSE(hub->val);
    for (engine::Event<>* event : {&hub->OnDesignFinsh, &hub->OnDesignSave, &hub->OnDesignVisit})
        event->Raise();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(scene.dic_Background.size(), 1u) << "pictures stay for the whole run";
    // The zoom centre keeps its value through leaving, unlike the scale and the pointers.
    EXPECT_EQ(scene.center_Larger, Vector2(5, 6));

    using Call = testing_support::RecordingHost::Call;
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), Call{"Finish", {}}), 1);
    EXPECT_EQ(app::Bridging::CallIosMethod("SavePhoto", "/album/p.jpg"), "OK");
    EXPECT_EQ(app::Bridging::CallIosMethod("Unknown", "x"), "OK");
    // The unknown method is also answered "OK" but reaches the host with no call, so the photo
    // call is still the last one recorded.
    EXPECT_EQ(host.calls.back(), (Call{"showAlbumPhoto", {"/album/p.jpg"}}));
    EXPECT_TRUE(Logged("------------CallIosMethod-------------SavePhoto  /album/p.jpg"));
}

TEST_F(SceneDataControllerTest, LeavingWithoutAHostStillResets) {
    // With no current host there is nobody to tell about the finish, but the reset must not depend
    // on that. The recording host is put back afterwards.
    engine::host::SetCurrent(nullptr);
    scene.scale = 2;
    EXPECT_EQ(app::Bridging::CallIosMethod("ExitTolka", ""), "OK");
    EXPECT_EQ(scene.scale, 1);
    engine::host::SetCurrent(&host);
}

} // namespace
