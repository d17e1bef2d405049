/*
 * Checks where rectangles land on the screen by reading their corners back in pixels and comparing
 * them with positions worked out in canvas units. Expected positions mostly pass through Screen,
 * which holds only for the fixture's 1024 × 2048 screen, so the tests that change the canvas's
 * scale compare with plain pixels while it differs. Layout is read straight after a change; the
 * one frame run here follows the destruction of a camera.
 */
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Compares each axis on its own, to a thousandth. World corners are cast to Vector2 before they
// get here, so their z goes unchecked.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Bottom-left and top-right corners in screen pixels.
std::pair<Vector2, Vector2> ScreenBox(const RectTransform& rect) {
    // The corners run from the rectangle's own bottom-left to top-left, top-right and
    // bottom-right, so 0 and 2 are opposite. They are the low and high ends on the screen only
    // while the rectangle isn't turned.
    const auto corners = rect.GetWorldCorners();
    return {static_cast<Vector2>(corners[0]), static_cast<Vector2>(corners[2])};
}

struct RectTransforms : UiTest {
    // 400 × 200 units, centred on the canvas.
    RectTransform& parent = Element("Parent", canvas, {0, 0}, {400, 200})->rectTransform();
};

TEST_F(RectTransforms, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 size, min; // expected size and bottom-left in the parent's space
    };
    // Size is the span between the anchors plus sizeDelta, and anchoredPosition starts from the
    // point the pivot picks between the anchors. For the top-left pivot that point is (-200, 100);
    // adding (5, -5) gives (-195, 95), and the bottom-left lies a full height of 200 lower, at
    // (-195, -105).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {100, 50}, {-40, -5}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {380, 160}, {-190, -80}},
        {"stretched, top-left pivot", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {5, -5}, {400, 200}, {-195, -105}},
        {"on the left edge", {0, .5f}, {0, .5f}, {0, .5f}, {60, 60}, {10, 0}, {60, 60}, {-190, -30}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 80}, {0, 0}, {400, 80}, {-200, 20}},
    };
    for (const Case& c : cases) {
        RectTransform& child = Element("Child", parent.gameObject(), {0, 0}, {0, 0})->rectTransform();
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);

        ExpectNear(child.rect().size(), c.size, c.what);
        // The rect's own origin is its pivot, so the top-left pivot with a size of 400 × 200 gives
        // a position of (0, -200).
        ExpectNear(child.rect().position(), -Vector2::Scale(c.pivot, c.size), c.what);
        const auto [low, high] = ScreenBox(child);
        ExpectNear(low, Screen(c.min), c.what);
        ExpectNear(high, Screen(c.min + c.size), c.what);
        ExpectNear(child.anchoredPosition(), c.anchoredPosition, c.what);
    }
}

TEST_F(RectTransforms, ChildrenFollowTheirParentAndTakeOverTransformMoves) {
    RectTransform& corner = Element("Corner", parent.gameObject(), {0, 0}, {20, 20})->rectTransform();
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({-10, -10});

    // Growing to 600 × 300 moves the top-right anchor to (300, 150). The corner's pivot is its own
    // top-right, so that point follows to (290, 140).
    parent.SetSizeDelta({600, 300});
    ExpectNear(ScreenBox(corner).second, Screen({290, 140}), "kept in the grown parent's corner");
    ExpectNear(corner.anchoredPosition(), {-10, -10});

    corner.transform()->localPosition.y = 0; // moved through its Transform: now 150 below the anchor
    ExpectNear(corner.anchoredPosition(), {-10, -150});
    // The anchor rises from 150 to 250 while the offset of -150 stays, so the top edge comes to
    // 100.
    parent.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 500);
    EXPECT_FLOAT_EQ(parent.rect().height, 500);
    ExpectNear(ScreenBox(corner).second, Screen({290, 100}));

    // A new parent with the local layout kept: same anchoredPosition, the new parent's corner.
    RectTransform& other = Element("Other", canvas, {-500, 0}, {100, 100})->rectTransform();
    // The anchor becomes the new parent's top-right, (-450, 50), and the kept offset of (-10,
    // -150) leads to (-460, -100).
    corner.transform()->SetParent(other.transform(), false);
    ExpectNear(ScreenBox(corner).second, Screen({-460, -100}));
}

TEST_F(RectTransforms, RootCanvasCoversTheScreenAtTheReferenceWidth) {
    struct Case {
        int width, height;
        float scale, canvasHeight;
    };
    const Canvas& root = *canvas->GetComponent<Canvas>();
    RectTransform& full = Element("Full", canvas, {0, 0}, {0, 0})->rectTransform();
    full.SetAnchorMin({0, 0});
    full.SetAnchorMax({1, 1});
    // The scale is the screen width over 2048, and the canvas height is the screen height divided
    // by it: 768 / 0.5 = 1536 in the last case. A tall screen therefore gets a taller canvas,
    // still 2048 wide.
    for (const Case& c : {Case{2048, 1536, 1, 1536}, Case{1080, 1920, 1080.0f / 2048, 1920 * 2048.0f / 1080},
                          Case{1024, 768, 0.5f, 1536}}) {
        engine::Screen::SetSize(c.width, c.height); // read at once, no frame needed
        EXPECT_FLOAT_EQ(root.scaleFactor(), c.scale);
        ExpectNear(root.size(), {2048, c.canvasHeight});
        ExpectNear(full.rect().size(), {2048, c.canvasHeight});
        const auto [low, high] = ScreenBox(full);
        ExpectNear(low, {0, 0});
        ExpectNear(high, {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST_F(RectTransforms, ACameraSpaceCanvasIsLaidOutForItsCamerasPixels) {
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    Canvas& root = *canvas->GetComponent<Canvas>();
    root.renderMode = engine::RenderMode::ScreenSpaceCamera;
    root.worldCamera = camera;
    RectTransform& full = Element("Full", canvas, {0, 0}, {0, 0})->rectTransform();
    full.SetAnchorMin({0, 0});
    full.SetAnchorMax({1, 1});
    struct Case {
        const char* what;
        int textureWidth, textureHeight; // 0: none, the camera draws onto the 1024 × 2048 screen
        Rect viewport;
        float scale;
        Vector2 size, low, high; // canvas units; pixels of the target
    };
    // The scale comes from the pixels the camera draws to, not from the whole screen: the right
    // half is 512 wide, so 512 / 2048 = 0.25, and its height is 2048 / 0.25 = 8192 units. The
    // corners include the viewport's offset, hence the 512 in low.
    const Case cases[] = {
        {"a 4:3 texture", 2048, 1536, {0, 0, 1, 1}, 1, {2048, 1536}, {0, 0}, {2048, 1536}},
        {"a smaller, wider one",
         1365,
         1024,
         {0, 0, 1, 1},
         1365 / 2048.0f,
         {2048, 1024 * 2048 / 1365.0f},
         {0, 0},
         {1365, 1024}},
        {"the screen's right half", 0, 0, {0.5f, 0, 0.5f, 1}, 0.25f, {2048, 8192}, {512, 0}, {1024, 2048}},
    };
    for (const Case& c : cases) {
        camera->targetTexture = c.textureWidth
                                    ? std::make_shared<engine::RenderTexture>(c.textureWidth, c.textureHeight)
                                    : nullptr;
        camera->rect = c.viewport;
        EXPECT_FLOAT_EQ(root.scaleFactor(), c.scale) << c.what;
        ExpectNear(root.size(), c.size, c.what);
        ExpectNear(full.rect().size(), c.size, c.what);
        const auto [low, high] = ScreenBox(full);
        ExpectNear(low, c.low, c.what);
        ExpectNear(high, c.high, c.what);
    }

    engine::Destroy(camera->gameObject()); // without its camera the canvas covers the screen again
    harness.Frame();
    EXPECT_FLOAT_EQ(root.scaleFactor(), 0.5f);
    ExpectNear(ScreenBox(full).second, {1024, 2048});
}

TEST_F(RectTransforms, ScreenPointsSeenInTheRectangle) {
    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(parent, Screen({150, -50}), local));
    ExpectNear(local, {150, -50});

    parent.transform()->localScale = {2, 2, 1};
    parent.transform()->SetLocalEulerAngles({0, 0, 90});
    // Undoing the quarter turn takes (0, 100) to (100, 0), and undoing the scale halves that to
    // (50, 0).
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(parent, Screen({0, 100}), local));
    ExpectNear(local, {50, 0}, "scaled by two, turned a quarter");

    // The line of sight now runs along the rectangle's plane, so there is no single point where
    // they meet and the call has to report failure.
    parent.transform()->SetLocalEulerAngles({0, 90, 0}); // edge-on to the screen
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(parent, Screen({0, 0}), local));
}

TEST_F(RectTransforms, TurnedAboutZWithScaleItsCornersTurnAboutThePivot) {
    // 400 x 200 units, doubled and turned a quarter anticlockwise: 400 wide and 800 high on the canvas.
    parent.transform()->localScale = {2, 2, 1};
    parent.transform()->SetLocalEulerAngles({0, 0, 90});
    const auto corners = parent.GetWorldCorners();
    // In corner order: the first starts at (-200, -100), doubles to (-400, -200), and the turn,
    // (x, y) to (-y, x), takes it to (200, -400).
    const Vector2 expected[] = {{200, -400}, {-200, -400}, {-200, 400}, {200, 400}};
    for (int i = 0; i < 4; ++i)
        ExpectNear(static_cast<Vector2>(corners[i]), Screen(expected[i]), "corner");
}

} // namespace
