/*
 * Draws canvases, UI elements, camera pictures and immediate-mode controls through a real
 * Renderer, then reads the pixels back and checks where each colour landed. The fixture builds a
 * small black screen with one empty canvas; a test adds elements, calls Draw, and probes the
 * picture with ExpectColor, Find or Count. Pictures have their origin at the bottom left with y
 * upward, whereas GUI rectangles count down from the top. Text is drawn in green so that its
 * pixels can be told from everything else. The last two tests use GlyphAtlas directly and need
 * only an active renderer.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/gui/GUIPanel.h"
#include "tests/support/Harness.h"

#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Texture2D;

namespace {

// Where pixels of one kind lie in a picture.
struct Ink {
    // The bounds below mean something only when this is above 0.
    int count = 0;
    // Inclusive pixel bounds, started inside out so that the first match sets all four through min
    // and max.
    int xMin = INT_MAX, yMin = INT_MAX, xMax = -1, yMax = -1;

    bool Within(const Rect& box) const {
        // The box is half-open: for a box from 40 to 80 the last pixel allowed is 79, hence < on
        // the upper sides. No pixels at all counts as not within, so a text that was never drawn
        // cannot pass.
        return count > 0 && xMin >= box.xMin() && yMin >= box.yMin() && xMax < box.xMax() &&
               yMax < box.yMax();
    }
};

Ink Find(const Texture2D& picture, const std::function<bool(Color)>& is) {
    Ink ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (is(picture.GetPixel(x, y))) {
                ++ink.count;
                ink.xMin = std::min(ink.xMin, x);
                ink.yMin = std::min(ink.yMin, y);
                ink.xMax = std::max(ink.xMax, x);
                ink.yMax = std::max(ink.yMax, y);
            }
    return ink;
}

// Counts the matching pixels in a box that includes its lower edges and excludes its upper ones.
// Nothing clips the box here, so callers pass one that lies inside the picture.
int Count(const Texture2D& picture, const Rect& box, const std::function<bool(Color)>& is) {
    int count = 0;
    for (int y = static_cast<int>(box.yMin()); y < box.yMax(); ++y)
        for (int x = static_cast<int>(box.xMin()); x < box.xMax(); ++x)
            count += is(picture.GetPixel(x, y));
    return count;
}

// Accepts the dimmer, partly covered pixels at the edge of a glyph over black, from a quarter of
// full green, but rejects white, yellow and cyan, which also have a high green part.
bool Green(Color c) {
    return c.g > 0.25f && c.r < 0.1f && c.b < 0.1f;
}

// Allows each channel to be off by 0.02, about five steps of an 8-bit channel. Alpha is not
// compared.
void ExpectColor(const Texture2D& picture, int x, int y, Color expected, const std::string& what) {
    const Color c = picture.GetPixel(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.02f) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, 0.02f) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, 0.02f) << what << " at " << x << "," << y;
}

// A 256 × 128 screen, 8 canvas units to the pixel; elements are placed by their rectangle in
// pixels from their parent's bottom left, and the screen is cleared black.
struct CanvasDrawing : testing::Test {
    // Declared before the renderer, so it is built first and destroyed last; the renderer is made
    // from its runtime.
    test::Harness harness;
    // Optional so that construction can wait until the constructor body has set the screen size.
    std::optional<engine::Renderer> renderer;
    SceneObject* canvas = nullptr;

    CanvasDrawing() {
        engine::Screen::SetSize(256, 128);
        renderer.emplace(harness.runtime());
        canvas = MakeCanvas("Canvas", 0);
    }

    static SceneObject* MakeCanvas(const char* name, int sortingOrder) {
        SceneObject* object = SceneObject::Create(name);
        object->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return object;
    }

    // With both anchors and the pivot at the parent's bottom left corner, the anchored position is
    // the element's own bottom left corner and the size delta is its full size. The factor 8 turns
    // pixels into canvas units: {10, 10, 20, 20} becomes position (80, 80) and size (160, 160).
    // The component is returned for further set-up.
    template <class T = engine::Image> static T* Element(SceneObject* parent, const Rect& pixels) {
        SceneObject* element = SceneObject::Create("Element");
        element->transform()->SetParent(parent->transform(), false);
        engine::RectTransform& rect = engine::RectTransform::Of(*element);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(pixels.size() * 8);
        rect.SetAnchoredPosition(pixels.position() * 8);
        return element->AddComponent<T>();
    }

    engine::Text* Label(const Rect& pixels, const std::string& value,
                        TextAnchor alignment = TextAnchor::UpperLeft) {
        auto* text = Element<engine::Text>(canvas, pixels);
        text->text = value;
        text->fontSize = 128; // 16 pixels: ASCII cells of 8, others of 16, lines of 19.2
        text->alignment = alignment;
        text->color = Color::green();
        return text;
    }

    // Runs a whole frame before reading the screen, so changes made to the scene since the
    // previous call are in the picture. The result is a separate picture, which lets a test
    // compare two draws.
    Texture2D Draw() {
        harness.Frame();
        return renderer->ScreenPicture();
    }
};

using Panel = test::GUIPanel;

TEST_F(CanvasDrawing, TextsLieInTheirRectanglesAsAligned) {
    struct Case {
        const char* what;
        std::string value;
        TextAnchor alignment;
        Rect ink; // where the text's pixels must lie
    };
    // The box is 160 × 40 pixels at (40, 40); one line is 19.2 pixels high.
    const Case cases[] = {
        {"English, upper left", "Hello", TextAnchor::UpperLeft, {40, 60, 40, 20}},
        {"Chinese, middle centre", "中文", TextAnchor::MiddleCenter, {103, 49, 34, 22}},
        {"mixed, lower right", "ab中", TextAnchor::LowerRight, {167, 40, 33, 20}},
    };
    engine::Text* label = Label({40, 40, 160, 40}, "");
    // The ink boxes follow from the cell sizes. "Hello" is 5 * 8 = 40 wide, in the top line from y
    // = 60.8 to 80. The two Chinese characters take 32, centred on x = 120, so 104 to 136. "ab中"
    // takes 8 + 8 + 16 = 32 and ends at the right edge, 200. Some boxes leave a pixel or so of
    // slack.
    for (const Case& c : cases) {
        label->text = c.value;
        label->alignment = c.alignment;
        const Ink ink = Find(Draw(), Green);
        EXPECT_TRUE(ink.Within(c.ink)) << c.what << ": ink from " << ink.xMin << "," << ink.yMin << " to "
                                       << ink.xMax << "," << ink.yMax;
        // Being inside the box is not enough: characters piled on one spot would be too. "Hello"
        // has to span more than 24 pixels, three times the width of a single cell.
        EXPECT_GT(ink.xMax - ink.xMin, c.ink.width * 0.6f) << c.what << ": spread over its characters";
    }
}

TEST_F(CanvasDrawing, ChineseCharactersHaveGlyphsOfTheirOwn) {
    engine::Text* label = Label({40, 40, 160, 40}, "中");
    const Texture2D first = Draw();
    label->text = "文";
    const Texture2D second = Draw();
    EXPECT_GT(Find(first, Green).count, 20);
    EXPECT_GT(Find(second, Green).count, 20);
    // Compares only whether a pixel is inked, so slight differences in shade do not count as a
    // different shape.
    const auto differs = [&](int x, int y) {
        return Green(first.GetPixel(x, y)) != Green(second.GetPixel(x, y));
    };
    int differing = 0;
    // Covers the first cell, 16 pixels wide from x = 40, over the full height of the label's box.
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 60; ++x)
            differing += differs(x, y);
    EXPECT_GT(differing, 20) << "two characters drawn alike: a missing glyph's box";
}

TEST_F(CanvasDrawing, TextsWrapAndStopWhereTheMeasureSays) {
    struct Case {
        const char* what;
        engine::HorizontalWrapMode horizontal;
        engine::VerticalWrapMode vertical;
        Rect within;   // all of the text's pixels
        Rect reaching; // some of them
    };
    // Five characters to a line of the 40 × 40 box at (40, 40), which holds two lines.
    const Case cases[] = {
        {"wrapped onto the second line, the third cut",
         engine::HorizontalWrapMode::Wrap,
         engine::VerticalWrapMode::Truncate,
         {40, 40, 40, 40},
         {40, 40, 40, 20}},
        {"one line past the right edge",
         engine::HorizontalWrapMode::Overflow,
         engine::VerticalWrapMode::Truncate,
         {40, 60, 120, 20},
         {80, 60, 40, 20}},
        {"the third line below the box",
         engine::HorizontalWrapMode::Wrap,
         engine::VerticalWrapMode::Overflow,
         {40, 0, 40, 80},
         {40, 0, 40, 40}},
    };
    engine::Text* label = Label({40, 40, 40, 40}, "abcdefghijklmno");
    // At 8 pixels a character the 15 letters make three lines of five, or one line of 120 pixels.
    // Two lines are 38.4 high and fit into 40; the third runs from y = 41.6 down to 22.4, below
    // the box. The first rectangle catches text drawn too far out, the second text that was cut
    // when it should not be.
    for (const Case& c : cases) {
        label->horizontalOverflow = c.horizontal;
        label->verticalOverflow = c.vertical;
        const Texture2D picture = Draw();
        const Ink ink = Find(picture, Green);
        EXPECT_TRUE(ink.Within(c.within)) << c.what << ": ink from " << ink.xMin << "," << ink.yMin << " to "
                                          << ink.xMax << "," << ink.yMax;
        EXPECT_GT(Count(picture, c.reaching, Green), 10) << c.what;
    }
}

TEST_F(CanvasDrawing, ImagesShowTheirColourAndSprite) {
    Element(canvas, {10, 10, 20, 20})->color = Color::red();

    auto picture = std::make_shared<Texture2D>(2, 2);
    const Color texels[] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    // Texels run from left to right, bottom row first: red and green below, blue and white above.
    picture->SetPixels(texels);
    Element(canvas, {40, 10, 40, 40})->sprite =
        std::make_shared<engine::Sprite>(engine::Sprite{picture, {0, 0, 2, 2}});
    auto* tinted = Element(canvas, {90, 10, 20, 20});
    // The sprite's rectangle picks the single white texel at the top right, so the yellow tint
    // shows unchanged; any other texel would lose part of it.
    tinted->sprite = std::make_shared<engine::Sprite>(engine::Sprite{picture, {1, 1, 1, 1}});
    tinted->color = Color::yellow();

    auto* raw = Element<engine::RawImage>(canvas, {120, 10, 20, 20});
    raw->texture = std::make_shared<Texture2D>(1, 1);
    const Color cyan[] = {Color::cyan()};
    // The component holds its texture as const. Casting that away is allowed because the object
    // was created non-const.
    std::const_pointer_cast<Texture2D>(raw->texture)->SetPixels(cyan);

    const Texture2D screen = Draw();
    ExpectColor(screen, 20, 20, Color::red(), "a block of colour");
    // The block covers pixels 10 to 29 both ways, so x = 9 here and y = 30 below are the first
    // ones outside it.
    ExpectColor(screen, 9, 20, Color::black(), "left of it");
    ExpectColor(screen, 20, 30, Color::black(), "above it");
    ExpectColor(screen, 45, 15, Color::red(), "the sprite's bottom left");
    ExpectColor(screen, 75, 15, Color::green(), "the sprite's bottom right");
    ExpectColor(screen, 45, 45, Color::blue(), "the sprite's top left");
    ExpectColor(screen, 75, 45, Color::white(), "the sprite's top right");
    ExpectColor(screen, 100, 20, Color::yellow(), "one texel of the picture, tinted");
    ExpectColor(screen, 130, 20, Color::cyan(), "a raw image's texture");
}

TEST_F(CanvasDrawing, ARawImageShowsACamerasRenderTexture) {
    SceneObject* view = SceneObject::Create("camera");
    auto* camera = view->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(1, 0, 1, 1);
    camera->targetTexture = std::make_shared<engine::RenderTexture>(8, 8);
    auto* raw = Element<engine::RawImage>(canvas, {10, 10, 30, 30});
    // Image and camera share one texture, and there is a single Draw, so the camera has to render
    // before the canvas for its magenta to show in the same frame.
    raw->renderTexture = camera->targetTexture;

    const Texture2D screen = Draw();
    ExpectColor(screen, 25, 25, Color(1, 0, 1, 1), "the camera's picture");
    ExpectColor(screen, 45, 25, Color::black(), "beside it");
}

// A camera at the origin looking along +z into a 64 × 48 texture, as the editor sets one up, with a
// camera-space canvas just in front of its far plane holding a full-size picture of four coloured
// quarters; a white head-on light shows a surface facing the camera in its own colour.
TEST_F(CanvasDrawing, ACameraSpaceCanvasIsDrawnByItsCameraBehindTheMeshesInFrontOfIt) {
    const Color magenta{1, 0, 1, 1};
    auto* light = SceneObject::Create("light")->AddComponent<engine::Light>();
    // Ambient and head-on diffuse light then add up to 1, so a lit mesh shows exactly its material
    // colour and can be compared with it.
    light->intensity = 1 - engine::SceneRenderer::kAmbient;
    auto* camera = SceneObject::Create("camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50;
    camera->targetTexture =
        std::make_shared<engine::RenderTexture>(64, 48, 16, engine::RenderTextureFormat::RGB565);

    auto* background = MakeCanvas("Background", 0)->GetComponent<engine::Canvas>();
    background->renderMode = engine::RenderMode::ScreenSpaceCamera;
    background->worldCamera = camera;
    // This puts the canvas at 45, between the yellow square at 5 and the magenta one at 48, which
    // is itself still nearer than the far plane at 50.
    background->planeDistance = camera->farClipPlane * 0.9f;
    auto* image = Element(background->gameObject(), {});
    engine::RectTransform& full = image->rectTransform();
    // Anchors at opposite corners with a size delta of 0 stretch the image over the whole canvas,
    // whatever size the camera gives it; the empty rectangle passed to Element is only a start.
    full.SetAnchorMax({1, 1});
    full.SetSizeDelta({0, 0});
    full.SetAnchoredPosition({0, 0});
    auto picture = std::make_shared<Texture2D>(2, 2);
    const Color quarters[] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    picture->SetPixels(quarters);
    image->sprite = std::make_shared<engine::Sprite>(engine::Sprite{picture, {0, 0, 2, 2}});

    // A yellow square in front of the canvas over the middle, a magenta one behind it over all.
    const auto square = [&](float distance, float scale, Color color) {
        SceneObject* object = SceneObject::Create("square");
        object->transform()->SetPosition({0, 0, distance});
        object->transform()->localScale = {scale, scale, scale};
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        mesh->SetSubMeshCount(1);
        // The winding decides the normals: the first two edges, (0, 2, 0) and (2, 0, 0), have a
        // cross product along -z, toward the camera and against the light. Reversed indices would
        // turn the face away from both.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        auto material = std::make_shared<engine::Material>("Standard");
        material->SetColor("_Color", color);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    };
    square(5, 1, Color::yellow());
    square(48, 40, magenta);

    // Reads whatever texture the camera targets at the time of the call, so it also works after
    // the target has been replaced. The active render texture is global state, so the previous one
    // is put back.
    const auto readBack = [&] {
        const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active;
        engine::RenderTexture::active = camera->targetTexture;
        Texture2D texture(64, 48);
        EXPECT_TRUE(texture.ReadPixels({0, 0, 64, 48}, 0, 0));
        engine::RenderTexture::active = previous;
        return texture;
    };
    // Makes a matcher with a tolerance of 0.05, wider than one step of a 5-bit RGB565 channel,
    // 1/31 or about 0.032.
    const auto near = [](Color expected) {
        return [expected](Color c) {
            return std::abs(c.r - expected.r) < 0.05f && std::abs(c.g - expected.g) < 0.05f &&
                   std::abs(c.b - expected.b) < 0.05f;
        };
    };

    Texture2D screen = Draw();
    Texture2D texture = readBack();
    ExpectColor(texture, 4, 4, Color::red(), "the picture's bottom left, over the mesh behind it");
    ExpectColor(texture, 60, 4, Color::green(), "its bottom right");
    ExpectColor(texture, 4, 44, Color::blue(), "its top left");
    ExpectColor(texture, 60, 44, Color::white(), "its top right");
    ExpectColor(texture, 32, 24, Color::yellow(), "the mesh in front");
    EXPECT_EQ(Find(texture, near(magenta)).count, 0) << "the mesh behind the canvas shows";
    // The camera draws into its texture and the fixture's own canvas is empty, so anything on the
    // screen would be the camera-space canvas drawn a second time.
    EXPECT_EQ(Find(screen, [](Color c) { return c.r > 0.05f || c.g > 0.05f || c.b > 0.05f; }).count, 0)
        << "the overlay pass draws the camera's canvas too";

    camera->targetTexture = nullptr; // the camera draws onto the screen, and the canvas with it
    screen = Draw();
    ExpectColor(screen, 8, 8, Color::red(), "on the screen, the picture's bottom left");
    ExpectColor(screen, 128, 64, Color::yellow(), "on the screen, the mesh in front");

    camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 48);
    // renderMode still says ScreenSpaceCamera; it is the missing camera that makes the canvas act
    // as an overlay.
    background->worldCamera = nullptr; // an overlay now: over the screen, not in the texture
    screen = Draw();
    texture = readBack();
    ExpectColor(screen, 8, 8, Color::red(), "the overlay's bottom left");
    ExpectColor(screen, 248, 120, Color::white(), "the overlay's top right");
    EXPECT_EQ(Find(texture, near(Color::red())).count, 0) << "the camera draws the overlay";
    // The same pixel was red in the first draw, when the canvas at 45 hid the square at 48.
    ExpectColor(texture, 4, 4, magenta, "the mesh the canvas no longer covers");
}

TEST_F(CanvasDrawing, ImagesFillFromTheLeftBlendAndRoundTheirCorners) {
    auto* fill = Element(canvas, {10, 10, 40, 20});
    fill->color = Color::yellow();
    // Half of 40 pixels is filled, from x = 10 up to 30, so the probes at 15 and 45 fall on either
    // side of the end.
    fill->fillAmount = 0.5f;
    auto* empty = Element(canvas, {10, 40, 40, 20});
    empty->fillAmount = 0;

    Element(canvas, {60, 10, 30, 20})->color = Color::green();
    // Drawn after the opaque green image on the same spot, so blending gives 0.5 * red + 0.5 *
    // green = (0.5, 0.5, 0).
    Element(canvas, {60, 10, 30, 20})->color = Color(1, 0, 0, 0.5f);

    auto* round = Element(canvas, {100, 10, 40, 20});
    round->color = Color::white(); // the material's colour wins
    round->material = std::make_shared<engine::UIMaterial>("Common/RoundMask");
    round->material->SetColor("_Color", Color::blue());
    // Height over width, 20 / 40. The radius below is a fraction of the width: 0.25 * 40 = 10
    // pixels.
    round->material->SetFloat("_Aspect", 0.5f);
    round->material->SetFloat("_RoundRadius", 0.25f); // 10 pixels

    const Texture2D screen = Draw();
    ExpectColor(screen, 15, 20, Color::yellow(), "the filled half");
    ExpectColor(screen, 45, 20, Color::black(), "the unfilled half");
    EXPECT_EQ(Find(screen, [](Color c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }).count, 0)
        << "an image filled to 0 shows nothing";
    ExpectColor(screen, 75, 20, Color(0.5f, 0.5f, 0), "half-transparent red over green");
    ExpectColor(screen, 120, 20, Color::blue(), "the rounded image's middle");
    // A radius of 10 is half the height, so the left side is a half circle around (110, 20). At
    // mid-height it reaches almost to x = 100, while the corner pixel (100, 10) lies well outside
    // it.
    ExpectColor(screen, 101, 20, Color::blue(), "its left edge between the corners");
    ExpectColor(screen, 100, 10, Color::black(), "its cut bottom left corner");
    ExpectColor(screen, 139, 29, Color::black(), "its cut top right corner");
}

TEST_F(CanvasDrawing, ScrollViewsClipTheirContentToTheViewport) {
    // Runs once with the scroll view itself as the clipping area and once with a separate viewport
    // inside it; only the parent of the content and the visible rectangle differ.
    for (const bool ownViewport : {false, true}) {
        SceneObject* view = Element(canvas, {60, 30, 100, 50})->gameObject();
        view->GetComponent<engine::Image>()->color = Color::blue();
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        SceneObject* parent = view;
        Rect visible{60, 30, 100, 50};
        if (ownViewport) {
            auto* viewport = Element(view, {10, 10, 80, 30});
            viewport->color = Color::blue();
            scroll->viewport = &viewport->rectTransform();
            parent = viewport->gameObject();
            // The viewport's offset is added to the view's position: 60 + 10 = 70 and 30 + 10 =
            // 40.
            visible = {70, 40, 80, 30};
        }
        // Larger than the visible area on every side, so red must fill that area exactly and any
        // missing clip shows as red outside it.
        auto* content = Element(parent, {-40, -40, 200, 150});
        content->color = Color::red();
        scroll->content = &content->rectTransform();
        // Keeping the local placement moves the label to the content's bottom left corner. With
        // the separate viewport that is (30, 0), so the text would be on the screen, under the
        // visible area, if it were not clipped.
        Label({0, 0, 256, 20}, "far below the view")->transform()->SetParent(content->transform(), false);

        const Texture2D screen = Draw();
        const Ink red = Find(screen, [](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; });
        EXPECT_TRUE(red.Within(visible)) << "own viewport " << ownViewport;
        // The exact count, 100 * 50 = 5000 or 80 * 30 = 2400, also catches content clipped too
        // tightly, which the bounds alone would let through.
        EXPECT_EQ(red.count, static_cast<int>(visible.width * visible.height))
            << "own viewport " << ownViewport;
        EXPECT_EQ(Find(screen, Green).count, 0) << "a text of the content outside the view";
        engine::Destroy(view);
        // Lets a frame pass after Destroy, so the first view is gone before the second is built on
        // the same spot.
        harness.Frame();
    }
}

TEST_F(CanvasDrawing, CanvasesDrawInSortingOrderThenHierarchyOrder) {
    // Enabled in the order below; the rectangles overlap one to one.
    SceneObject* high = MakeCanvas("High", 2);
    SceneObject* low = MakeCanvas("Low", 1);
    SceneObject* highLater = MakeCanvas("HighLater", 2);
    Element(high, {10, 10, 20, 20})->color = Color::red();
    Element(low, {10, 10, 20, 20})->color = Color::green(); // under the higher order
    Element(high, {40, 10, 20, 20})->color = Color::red();
    Element(highLater, {40, 10, 20, 20})->color = Color::blue(); // same order, enabled later
    Element(canvas, {70, 10, 20, 20})->color = Color::red();
    Element(canvas, {70, 10, 20, 20})->color = Color::green(); // the later sibling
    Element(canvas, {100, 10, 20, 20})->color = Color::red();
    // This image and the inactive one below come later than the red one and would cover it if they
    // were drawn.
    Element(canvas, {100, 10, 20, 20})->SetEnabled(false);
    Element(canvas, {100, 10, 20, 20})->gameObject()->SetActive(false);

    const Texture2D screen = Draw();
    ExpectColor(screen, 20, 20, Color::red(), "higher sorting order");
    ExpectColor(screen, 50, 20, Color::blue(), "same order, the canvas enabled later");
    ExpectColor(screen, 80, 20, Color::green(), "later sibling");
    ExpectColor(screen, 110, 20, Color::red(), "a disabled image and an inactive object draw nothing");
}

TEST_F(CanvasDrawing, GUIControlsAreDrawnOverTheCanvasesWhereTheirRectanglesAre) {
    Element(canvas, {0, 0, 256, 128})->color = Color::blue();
    auto* panel = SceneObject::Create("Panel")->AddComponent<Panel>();
    // GUI::color is set after the button, so the tint applies to the label alone and the button
    // keeps its light text.
    panel->draw = [] {
        engine::GUI::Button(Rect(20, 10, 100, 30), "OK"); // from the top left, y downward
        engine::GUI::color = Color::red();
        engine::GUI::Label(Rect(140, 100, 100, 20), "red");
    };
    const Texture2D screen = Draw();
    // The button in picture coordinates: its lower edge is 10 + 30 = 40 from the top, and 128 - 40
    // = 88 from the bottom.
    const Rect button{20, 88, 100, 30};
    const Ink face = Find(screen, [](Color c) { return c.r > 0.05f || c.g > 0.05f || c.b < 0.95f; });
    // The box spans both controls: x from the button's 20 to the label's 240, y from the label's 8
    // to the button's 118.
    EXPECT_TRUE(face.Within({20, 8, 220, 110})) << "nothing but the controls covers the canvas";
    EXPECT_EQ(face.xMin, 20);
    EXPECT_EQ(face.yMax, 117);
    const Ink text = Find(screen, [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; });
    EXPECT_TRUE(text.Within(button));
    EXPECT_NEAR((text.xMin + text.xMax) / 2.0, 70, 3) << "centred";
    EXPECT_NEAR((text.yMin + text.yMax) / 2.0, 103, 3) << "centred";
    // Partly covered pixels of the red text mix with the blue behind it, so blue is allowed up to
    // a half.
    const Ink red = Find(screen, [](Color c) { return c.r > 0.5f && c.g < 0.2f && c.b < 0.5f; });
    EXPECT_TRUE(red.Within({140, 8, 100, 20})) << "a label in GUI.color";
}

TEST_F(CanvasDrawing, ATextWithMoreGlyphsThanTheAtlasHoldsIsDrawnWhole) {
    // 300-pixel glyphs, of which the atlas holds fewer than ten: five to a line, two lines.
    engine::Screen::SetSize(1536, 768);
    engine::Text* label = Label({0, 0, 0, 0}, "國圖書館體驗藝術鑑賞");
    // Stretched over the whole screen, since the size in pixels that Label usually sets assumes 8
    // units to the pixel, which no longer holds at this screen size.
    engine::RectTransform& box = label->rectTransform();
    box.SetAnchorMin({0, 0});
    box.SetAnchorMax({1, 1});
    box.SetSizeDelta({0, 0});
    box.SetAnchoredPosition({0, 0});
    label->fontSize = 400;
    const Texture2D screen = Draw();
    for (int i = 0; i < 10; ++i) {
        // Cells are 300 wide and a line is 360 high, counted from the top. Character 7 is the
        // third on the second line: x = 2 * 300 = 600, y = 768 - 2 * 360 = 48. Ink in all ten
        // cells shows that making room for later glyphs did not spoil those placed earlier in the
        // same text.
        const Rect cell{static_cast<float>(i % 5 * 300), static_cast<float>(768 - (i / 5 + 1) * 360), 300,
                        360};
        EXPECT_GT(Count(screen, cell, Green), 100) << "character " << i;
    }
}

TEST(GlyphAtlas, WithoutAFontItSaysSoAndGivesNoGlyphs) {
    test::Harness harness;
    engine::Renderer renderer(harness.runtime());
    ASSERT_TRUE(renderer.active());
    std::vector<std::string> errors;
    // Collects only error lines, and only while the atlas is being constructed, so the single
    // entry expected below comes from the constructor.
    const auto previous = engine::Debug::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    engine::GlyphAtlas atlas({"/nonexistent/font.ttf"});
    // Put back before the checks: the temporary sink refers to the local errors list, and a failed
    // ASSERT would leave the test early with it still installed.
    engine::Debug::SetSink(previous);
    EXPECT_FALSE(atlas.available());
    EXPECT_EQ(atlas.Get(U'a', 16, 8, engine::FontStyle::Normal), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos) << errors[0];
}

TEST(GlyphAtlas, FillsUpAndStartsAgainAfterAClear) {
    test::Harness harness;
    engine::Renderer renderer(harness.runtime());
    ASSERT_TRUE(renderer.active());
    engine::GlyphAtlas atlas(engine::GlyphAtlas::DefaultFonts());
    ASSERT_TRUE(atlas.available());
    // The largest glyph size fills the atlas after the fewest characters.
    const int size = engine::GlyphAtlas::kMaxPixelSize;
    const engine::Glyph* glyph = atlas.Get(U'中', size, size, engine::FontStyle::Normal);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->width, size / 2);
    // The same pointer means that the second request was answered from the atlas without adding
    // another glyph.
    EXPECT_EQ(atlas.Get(U'中', size, size, engine::FontStyle::Normal), glyph) << "kept";
    char32_t next = U'一';
    // Get is called before the limit is tested, so the loop stops at the first character refused,
    // or after 64 that all fitted, which the assertion below reports.
    while (atlas.Get(next, size, size, engine::FontStyle::Normal) && next < U'一' + 64)
        ++next;
    ASSERT_LT(next, U'一' + 64) << "never full";
    atlas.Clear();
    // Asks for the very character that was refused, which shows that it failed for lack of room
    // and not because the font has no glyph for it.
    EXPECT_NE(atlas.Get(next, size, size, engine::FontStyle::Normal), nullptr);
}

} // namespace
