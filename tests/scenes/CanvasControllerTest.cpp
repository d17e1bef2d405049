/*
 * Tests the touch gestures that zoom and pan the photo in the editor. Simulated fingers go through
 * Input frame by frame, and the results are read from two places that must agree: the scene state,
 * which maps touches to texture pixels, and the panel's transform, which decides where the picture
 * is drawn. Much of the checking compares the texture pixel under a screen point before and after
 * a gesture. Input and the scene state are shared singletons, so the fixture resets Input around
 * each test and reloads the scene.
 */
#include "scenes/CanvasController.h"

#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/InitScene.h"
#include "scenes/SceneBuildList.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using app::CanvasController;
using app::SceneDataController;
using engine::Input;
using engine::Vector2;

namespace {

// The editor scene with a 4:3 picture on the 1080 x 1920 screen: a 2048 x 1536 texture shown in
// the band from y 555 to 1365, the whole width.
class CanvasControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        // Set before the scene loads, so the editor finds a 4:3 picture when it starts. At a width
        // of 1080 it is 810 high, which leaves 555 below and above.
        SceneDataController::Instance()->background = std::make_shared<const engine::Sprite>(
            engine::Sprite{std::make_shared<engine::Texture2D>(4, 3), {0, 0, 1600, 1200}});
        app::RegisterShellTemplates();
        app::RegisterEditingTemplates();
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEditorScene);
        for (int i = 0; i < 3; ++i)
            harness.Frame();
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name == "Canvas_Editor") canvas = root;
        ASSERT_NE(canvas, nullptr);
        gestures = canvas->GetComponentInChildren<CanvasController>();
        ASSERT_NE(gestures, nullptr);
        // The expected pixels in these tests are worked out for this width, so another size stops
        // the test here.
        ASSERT_EQ(gestures->Camera_main_targetTexture_width, 2048);
    }
    // Lifts fingers that a failed test may have left down.
    void TearDown() override { Input::Reset(); }

    // Two fingers on a line through mid, `from` apart, spreading (or closing) to each distance in turn.
    void Pinch(Vector2 mid, float from, std::initializer_list<float> to) {
        // Puts both fingers half the distance either side of mid, so the midpoint never moves: 100
        // apart about x 540 means 490 and 590. Each distance gets a frame of its own, so the
        // controller sees every step.
        const auto place = [&](float distance, bool begin) {
            for (int finger = 0; finger < 2; ++finger) {
                const Vector2 at = mid + Vector2((finger ? 0.5f : -0.5f) * distance, 0);
                begin ? Input::BeginTouch(finger, at) : Input::MoveTouch(finger, at);
            }
            harness.Frame();
        };
        place(from, true);
        for (const float distance : to)
            place(distance, false);
        Input::EndTouch(0);
        Input::EndTouch(1);
        harness.Frame();
        harness.Frame();
    }
    void Drag(Vector2 from, Vector2 by) {
        // The touch begins in its own frame, so the following move is seen as a drag from that
        // point.
        Input::BeginTouch(0, from);
        harness.Frame();
        Input::MoveTouch(0, from + by);
        harness.Frame();
        Input::EndTouch(0);
        harness.Frame();
    }
    float Zoom() const { return SceneDataController::Instance()->background_size_times; }
    // The texture pixel drawn at a screen point, read from where the photo view is drawn.
    Vector2 DrawnTexel(Vector2 screen) const {
        // Corner 0 is the lower left and corner 2 the upper right. At zoom 1, screen point (540,
        // 960) gives 540 / 1080 * 2048 = 1024 and (960 - 555) / 810 * 1536 = 768.
        const auto corners = engine::Camera::main()
                                 ->GetComponent<app::InitScene>()
                                 ->rawImage->rectTransform()
                                 .GetWorldCorners();
        return {(screen.x - corners[0].x) / (corners[2].x - corners[0].x) * 2048,
                (screen.y - corners[0].y) / (corners[2].y - corners[0].y) * 1536};
    }
    // The scene state's mapping of touches and the drawn picture agree at the point.
    void ExpectTexel(Vector2 screen, Vector2 texel, const char* what) const {
        // Checking both ways catches a zoom that moves the picture but not the touch mapping, or
        // the reverse.
        const Vector2 mapped = SceneDataController::Instance()->ScreenVectorChange(screen);
        EXPECT_NEAR(mapped.x, texel.x, 0.5) << what;
        EXPECT_NEAR(mapped.y, texel.y, 0.5) << what;
        const Vector2 drawn = DrawnTexel(screen);
        EXPECT_NEAR(drawn.x, texel.x, 0.5) << what;
        EXPECT_NEAR(drawn.y, texel.y, 0.5) << what;
    }

    test::Harness harness;
    engine::SceneObject* canvas = nullptr;
    CanvasController* gestures = nullptr;
};

TEST_F(CanvasControllerTest, PinchStepsAreTruncatedAndLimited) {
    const Vector2 mid{540, 960};
    const struct {
        const char* what;
        std::vector<float> before; // an earlier pinch from 100 to this distance
        float to;                  // this pinch, from 100
        float zoom;
    } cases[] = {
        {"1.239 is cut to 1.23", {}, 123.9f, 1.23f},
        {"started at 1, closing changes nothing", {}, 50, 1},
        {"started at 5, spreading changes nothing", {500}, 150, 5},
        {"from 4.5 past 5 stops at 5", {450}, 120, 5},
        {"from 2 below 1 stops at 1", {200}, 10, 1},
    };
    for (const auto& c : cases) {
        // Reloads the scene for each case, so the zoom of one case does not carry over into the
        // next.
        SetUp();
        for (const float before : c.before)
            Pinch(mid, 100, {before});
        // The zoom is multiplied by the change in distance, then limited to 1 to 5: 4.5 * 1.2 =
        // 5.4 stops at 5, and 2 * 0.1 = 0.2 stops at 1.
        Pinch(mid, 100, {c.to});
        EXPECT_FLOAT_EQ(Zoom(), c.zoom) << c.what;
        EXPECT_FLOAT_EQ(gestures->transform()->localScale.x, c.zoom) << c.what;
    }
}

TEST_F(CanvasControllerTest, PinchKeepsTheTexelUnderItsMidpoint) {
    const Vector2 first{700, 1100};
    const Vector2 texel = SceneDataController::Instance()->ScreenVectorChange(first);
    ExpectTexel(first, texel, "before");
    // Two steps in one pinch end at 200 / 100 = 2, not at the product of both distances.
    Pinch(first, 100, {150, 200});
    EXPECT_FLOAT_EQ(Zoom(), 2);
    ExpectTexel(first, texel, "at 2x");
    const Vector2 second{400, 800};
    // Read again at 2x, because the first pinch has changed which pixel lies under this point. The
    // second pinch then multiplies 2 by 1.5.
    const Vector2 other = SceneDataController::Instance()->ScreenVectorChange(second);
    Pinch(second, 100, {150});
    EXPECT_FLOAT_EQ(Zoom(), 3);
    ExpectTexel(second, other, "at 3x about another point");
}

TEST_F(CanvasControllerTest, OneFingerPansOnlyAZoomedPicture) {
    const engine::RectTransform& panel = engine::RectTransform::Of(*gestures->gameObject());
    const Vector2 placed = panel.anchoredPosition();
    Drag({540, 960}, {300, 0});
    EXPECT_EQ(panel.anchoredPosition(), placed) << "no pan at zoom 1";
    EXPECT_EQ(SceneDataController::Instance()->center_Larger, Vector2(1024, 768));

    Pinch({540, 960}, 100, {200});
    // The pixel under the finger before the drag must lie under (600, 850) after it.
    const Vector2 texel = SceneDataController::Instance()->ScreenVectorChange({500, 900});
    Drag({500, 900}, {100, -50});
    ExpectTexel({600, 850}, texel, "the picture follows the finger");
}

TEST_F(CanvasControllerTest, GesturesWaitWhileAProductIsSelectedOrTheFingerIsOnAButton) {
    app::ProductsController& products = *app::ProductsController::Instance();
    engine::SceneObject* product = engine::SceneObject::Create("1");
    products.SetCurrentProduct(product->transform());
    Pinch({540, 960}, 100, {200});
    EXPECT_FLOAT_EQ(Zoom(), 1) << "a product is selected";

    engine::SceneObject* button = engine::SceneObject::Create("Button");
    button->transform()->SetParent(canvas->transform(), false);
    // Has to cover both fingers, which are at most 200 apart.
    engine::RectTransform::Of(*button).SetSizeDelta({600, 600});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    // With the selection gone, the button is the only thing left that can hold the pinch back.
    products.SetCurrentProduct(nullptr);
    Pinch({540, 960}, 100, {200});
    EXPECT_FLOAT_EQ(Zoom(), 1) << "over a button";

    button->SetActive(false);
    // The same pinch now works, which shows that the two refusals above came from the selection
    // and the button.
    Pinch({540, 960}, 100, {200});
    EXPECT_FLOAT_EQ(Zoom(), 2);
}

// Fingers that start on one spot give no scale: the pinch starts once they are apart.
TEST_F(CanvasControllerTest, APinchFromOneSpotStartsWhenTheFingersPart) {
    // A starting distance of 0 cannot be divided by, so 100 becomes the base and 200 / 100 gives
    // 2.
    Pinch({540, 960}, 0, {100, 200});
    EXPECT_FLOAT_EQ(Zoom(), 2);
    ExpectTexel({540, 960}, {1024, 768}, "zoomed about the spot");
}

// Closing the fingers again ends where it began: scale, zoom and centre all back to 1x, so that
// touches map as before.
TEST_F(CanvasControllerTest, ZoomingOutResetsScaleZoomAndCentre) {
    Pinch({1000, 960}, 100, {200, 100});
    EXPECT_FLOAT_EQ(Zoom(), 1);
    EXPECT_EQ(SceneDataController::Instance()->center_Larger, Vector2(1024, 768));
    ExpectTexel({540, 960}, {1024, 768}, "centre");
    // A tenth of the way across and up the picture: 0.1 * 2048 = 204.8 and 0.1 * 1536 = 153.6.
    ExpectTexel({108, 636}, {204.8f, 153.6f}, "near the lower left corner");

    // The picture's left edge inside the view while the panel turns about its right edge.
    SceneDataController& scene = *SceneDataController::Instance();
    scene.background_size_times = 1.5f;
    // At 1.5x the view shows 2048 / 1.5, about 1365 pixels, so a centre at 600 reaches about 83
    // pixels past the left edge.
    scene.center_Larger = {600, 768};
    gestures->transform()->localScale = {1.5f, 1.5f, 1};
    scene.SetPivot(engine::RectTransform::Of(*gestures->gameObject()), {1, 0.5f});
    // Called directly on this hand-made state; scale, zoom and centre must go back to 1x together,
    // or touches and picture would disagree.
    gestures->CheckBound(2);
    EXPECT_EQ(gestures->transform()->localScale, engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(Zoom(), 1);
    EXPECT_EQ(scene.center_Larger, Vector2(1024, 768));
    ExpectTexel({540, 960}, {1024, 768}, "centre after the reset");
    ExpectTexel({972, 1284}, {1843.2f, 1382.4f}, "near the upper right corner after the reset");
}

// After a zoom the minimap shows for a second with the visible part marked, then the percentage
// for a second; the floating buttons hide meanwhile.
TEST_F(CanvasControllerTest, AZoomShowsTheMinimapThenThePercentage) {
    engine::SceneObject* minimap = canvas->Find("Image_Minimap_Parent");
    ASSERT_NE(minimap, nullptr);
    const engine::SceneObject& label = *gestures->panal_Scale;
    Pinch({540, 960}, 100, {250});
    EXPECT_TRUE(minimap->activeSelf());
    EXPECT_FALSE(label.activeSelf());
    EXPECT_FALSE(app::UIRoot::Instance()->XuanfuAnNiuShow());
    const engine::Transform& visible = *gestures->minimap_WithSize->transform();
    // The marked part shrinks as the zoom grows: 1 / 2.5 = 0.4.
    EXPECT_FLOAT_EQ(visible.localScale.x, 0.4f);
    // Zoomed about the middle: the marked part's centre stays at the minimap's.
    EXPECT_NEAR(visible.localPosition.x, -2048 / 2 / 5.0f, 0.01);
    EXPECT_NEAR(visible.localPosition.y, -1536 / 2 / 5.0f, 0.01);

    // Just past the first second, so the minimap has given way to the percentage; one more second
    // hides that too.
    harness.Advance(1.05);
    EXPECT_FALSE(minimap->activeSelf());
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(label.GetComponentInChildren<engine::Text>(true)->text, "250%");
    harness.Advance(1);
    EXPECT_FALSE(label.activeSelf());
    EXPECT_TRUE(app::UIRoot::Instance()->XuanfuAnNiuShow());
}

} // namespace
