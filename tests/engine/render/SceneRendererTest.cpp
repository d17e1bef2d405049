#include "engine/render/SceneRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Highlighter.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr int kSize = 32;

// A square of side 2 in the xy plane, facing -z (towards a camera that looks along +z), with the
// texture once over it.
std::shared_ptr<engine::Mesh> Square() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Material> Plain(Color color, std::string shader = "Standard") {
    auto material = std::make_shared<engine::Material>(std::move(shader));
    material->SetColor("_Color", color);
    return material;
}

void ExpectColor(Color actual, Color expected, float tolerance = 0.03f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// A small screen, a renderer, and a light that makes a white surface facing the camera exactly
// white: ambient plus a head-on light of the rest.
struct SceneRendererTest : ::testing::Test {
    test::Harness harness;
    std::optional<engine::Renderer> renderer;
    engine::Light* light = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(kSize, kSize);
        renderer.emplace(harness.runtime());
        ASSERT_TRUE(renderer->active());
        light = SceneObject::Create("light")->AddComponent<engine::Light>();
        light->intensity = 1 - engine::SceneRenderer::kAmbient;
    }
    void TearDown() override { renderer.reset(); }

    // An orthographic camera at z = -5 seeing x and y from -1 to 1.
    engine::Camera* AddCamera(Color background = Color::black()) {
        SceneObject* object = SceneObject::Create("camera");
        object->transform()->SetPosition({0, 0, -5});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    engine::MeshRenderer* AddSquare(std::shared_ptr<engine::Material> material, Vector3 position = {},
                                    float scale = 1, int layer = 0) {
        SceneObject* object = SceneObject::Create("square");
        object->layer = layer;
        object->transform()->SetPosition(position);
        object->transform()->localScale = {scale, scale, scale};
        object->AddComponent<engine::MeshFilter>()->sharedMesh = Square();
        auto* meshRenderer = object->AddComponent<engine::MeshRenderer>();
        meshRenderer->SetSharedMaterial(std::move(material));
        return meshRenderer;
    }

    engine::Texture2D Screen() {
        harness.Frame();
        return renderer->ScreenPicture();
    }
};

// The camera draws into a render texture of either colour format, read back as the capture does it.
TEST_F(SceneRendererTest, CameraDrawsIntoRenderTexturesOfBothFormatsAndReadsBack) {
    struct Case {
        engine::RenderTextureFormat format;
        int depth;
        float tolerance; // RGB565 keeps 5 or 6 bits a channel
    };
    for (const Case& c : {Case{engine::RenderTextureFormat::RGB565, 16, 0.04f},
                          Case{engine::RenderTextureFormat::RGB565, 24, 0.04f},
                          Case{engine::RenderTextureFormat::ARGB32, 16, 0.01f},
                          Case{engine::RenderTextureFormat::ARGB32, 24, 0.01f}}) {
        engine::Camera* camera = AddCamera({0, 0, 1, 1});
        camera->targetTexture = std::make_shared<engine::RenderTexture>(16, 8, c.depth, c.format);
        // Two squares, the red one in front: the depth buffer decides, not the order.
        AddSquare(Plain({0, 1, 0, 1}), {0, 0, 1}, 0.5f);
        AddSquare(Plain({1, 0, 0, 1}), {0.25f, 0, 0}, 0.5f);
        camera->Render();
        const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active;
        engine::RenderTexture::active = camera->targetTexture;
        engine::Texture2D picture(16, 8);
        ASSERT_TRUE(picture.ReadPixels({0, 0, 16, 8}, 0, 0));
        engine::RenderTexture::active = previous;
        ExpectColor(picture.GetPixel(0, 0), {0, 0, 1}, c.tolerance); // background
        ExpectColor(picture.GetPixel(9, 4), {1, 0, 0}, c.tolerance); // the near square
        ExpectColor(picture.GetPixel(6, 4), {0, 1, 0}, c.tolerance); // the far one beside it
        engine::Destroy(camera->gameObject());
        for (auto* square : engine::MeshRenderer::allRenderers())
            engine::Destroy(square->gameObject());
        harness.Frame();
    }
}

// Halves of one picture (black, then white) repeated and shifted by the material's texture scale and
// offset. The halves are 8 texels wide, so that filtering blends no half into a sample of the other.
TEST_F(SceneRendererTest, TexturedSquareFollowsTilingAndOffset) {
    auto picture = std::make_shared<engine::Texture2D>(16, 1);
    std::vector<Color> texels(16, Color::white());
    std::fill_n(texels.begin(), 8, Color::black());
    picture->SetPixels(texels);
    AddCamera({1, 0, 0, 1});
    auto material = Plain(Color::white());
    material->SetTexture("_MainTex", picture);
    AddSquare(material);
    struct Case {
        engine::Vector2 scale, offset;
        std::vector<float> bands; // grey level at the middle of each eighth of the width
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{2, 1}, {0, 0}, {0, 0, 1, 1, 0, 0, 1, 1}},
        {{4, 1}, {0, 0}, {0, 1, 0, 1, 0, 1, 0, 1}},
        {{2, 1}, {0.5f, 0}, {1, 1, 0, 0, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        material->SetTextureScale("_MainTex", c.scale);
        material->SetTextureOffset("_MainTex", c.offset);
        const engine::Texture2D screen = Screen();
        for (int band = 0; band < 8; ++band) {
            const float level = c.bands[static_cast<std::size_t>(band)];
            ExpectColor(screen.GetPixel(band * 4 + 2, kSize / 2), {level, level, level}, 0.05f);
        }
    }
}

TEST_F(SceneRendererTest, SelectedBoxGetsAnOutlineThatTurnsOffAndFlashes) {
    engine::Camera* camera = AddCamera({0, 0, 0, 1});
    camera->orthographicSize = 2; // 8 pixels to a unit
    SceneObject* box = engine::Resources::Instantiate("Cube");
    ASSERT_NE(box, nullptr);
    box->transform()->SetEulerAngles({0, 0, 0});
    auto* outline = box->AddComponent<engine::Highlighter>();
    // The unit cube spans pixels 12 to 19; the outline is 3 pixels wide around it.
    const auto expectOutline = [&](const engine::Texture2D& screen, std::optional<Color> color) {
        ExpectColor(screen.GetPixel(16, 16), {1, 1, 1}); // the lit front face
        const Color beside = screen.GetPixel(10, 16), above = screen.GetPixel(16, 21);
        ExpectColor(beside, color.value_or(Color::black()));
        ExpectColor(above, color.value_or(Color::black()));
        ExpectColor(screen.GetPixel(6, 16), Color::black()); // beyond the outline
    };
    expectOutline(Screen(), std::nullopt);
    outline->ConstantOn(Color::cyan());
    expectOutline(Screen(), Color::cyan());
    outline->FlashingOn(Color::blue(), Color::cyan(), 0); // no flashing yet: held at its start colour
    expectOutline(Screen(), Color::blue());
    outline->FlashingOff();
    outline->ConstantOff();
    expectOutline(Screen(), std::nullopt);
}

TEST(Highlighter, FlashesFromStartToEndAndBackAtItsFrequency) {
    test::Harness harness;
    auto* outline = SceneObject::Create("box")->AddComponent<engine::Highlighter>();
    outline->ConstantOn(Color::green());
    EXPECT_EQ(outline->ColorAt(0.3f), Color::green());
    outline->FlashingOn(Color::blue(), Color::cyan(), 2);
    const struct {
        float time;
        Color color;
    } cases[] = {
        {0, Color::blue()}, {0.25f, Color::cyan()}, {0.5f, Color::blue()}, {0.125f, {0, 0.5f, 1, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(outline->ColorAt(c.time), c.color) << c.time;
}

TEST_F(SceneRendererTest, LineShowsItsEmissionColourAcrossItsWidth) {
    AddCamera({0, 0, 0, 1});
    auto* line = SceneObject::Create("line")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->widthMultiplier = 0.5f; // 8 pixels
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor("_EmissionColor", {1, 0.5f, 0, 1});
    line->SetSharedMaterial(material);
    engine::Texture2D screen = Screen();
    ExpectColor(screen.GetPixel(5, 16), {1, 0.5f, 0});
    ExpectColor(screen.GetPixel(5, 19), {1, 0.5f, 0});
    ExpectColor(screen.GetPixel(5, 21), Color::black());
    ExpectColor(screen.GetPixel(5, 10), Color::black());

    // A dashed texture repeated along the line by the texture scale, the line's own material changed.
    // The line's visible part runs from a quarter to three quarters of it.
    auto dashes = std::make_shared<engine::Texture2D>(16, 1);
    std::vector<Color> texels(16, Color::clear());
    std::fill_n(texels.begin(), 8, Color::white());
    dashes->SetPixels(texels);
    line->material()->SetTexture("_MainTex", dashes);
    line->material()->SetColor("_Color", {0, 0, 1, 1});
    line->material()->SetColor("_EmissionColor", Color::clear());
    line->material()->SetTextureScale("_MainTex", {4, 1});
    EXPECT_FALSE(material->GetTexture("_MainTex")) << "the shared material stays as it was";
    screen = Screen();
    for (const auto& [x, color] :
         {std::pair{4, Color::blue()}, {12, Color::black()}, {20, Color::blue()}, {28, Color::black()}})
        ExpectColor(screen.GetPixel(x, 16), color);
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderWhatTheirCullingMaskShows) {
    constexpr int kHidden = 8;
    engine::Camera* back = AddCamera({0, 0, 1, 1});
    back->cullingMask = ~(1 << kHidden);
    engine::Camera* front = AddCamera();
    front->clearFlags = engine::CameraClearFlags::Depth;
    front->cullingMask = 1 << kHidden;
    front->depth = 1;
    AddSquare(Plain({1, 0, 0, 1}), {-0.5f, 0, 0}, 0.4f, kHidden);
    AddSquare(Plain({0, 1, 0, 1}), {0.5f, 0, 0}, 0.4f);

    engine::Texture2D screen = Screen();
    ExpectColor(screen.GetPixel(8, 16), {1, 0, 0});  // drawn by the front camera only
    ExpectColor(screen.GetPixel(24, 16), {0, 1, 0}); // by the back camera only
    ExpectColor(screen.GetPixel(16, 2), {0, 0, 1});  // the back camera's background stays

    // The camera that clears its colour now draws last and covers the other one's square.
    front->depth = -1;
    screen = Screen();
    ExpectColor(screen.GetPixel(8, 16), {0, 0, 1});
    ExpectColor(screen.GetPixel(24, 16), {0, 1, 0});

    // A viewport over the left half clears and draws only there.
    front->depth = 1;
    back->rect = {0, 0, 0.5f, 1};
    back->cullingMask = 0;
    screen = Screen();
    ExpectColor(screen.GetPixel(4, 4), {0, 0, 1});
    ExpectColor(screen.GetPixel(28, 4), Color::black()); // the screen's own clear
}

TEST_F(SceneRendererTest, TransparentSurfacesBlendOverOpaqueOnesFromBackToFront) {
    AddCamera(Color::black());
    // Added nearest first, so that drawing in the order added would go wrong.
    AddSquare(Plain({0, 0, 1, 0.5f}, "Transparent"), {0, 0, -1}, 0.5f);
    AddSquare(Plain({1, 0, 0, 0.5f}, "Transparent"), {0, 0, 0}, 0.5f);
    AddSquare(Plain({0, 1, 0, 0.1f}), {0, 0, 1}); // opaque whatever its alpha
    const Color centre = Screen().GetPixel(16, 16);
    // Green, then half red over it, then half blue over that.
    ExpectColor(centre, {0.25f, 0.25f, 0.5f});
    const Color opaque = Screen().GetPixel(2, 2);
    ExpectColor(opaque, {0, 1, 0});
    // A picture of it shown on the UI must not let what lies behind the picture through.
    EXPECT_FLOAT_EQ(opaque.a, 1);
}

// A face's highlight is a second material over its only submesh.
TEST_F(SceneRendererTest, MaterialsPastTheLastSubmeshDrawItAgainOverIt) {
    AddCamera(Color::black());
    engine::MeshRenderer* square = AddSquare(Plain({0, 0, 1, 1}), {}, 0.5f);
    square->SetSharedMaterials({Plain({0, 0, 1, 1}), Plain({1, 0, 0, 0.5f}, "Transparent")});
    ExpectColor(Screen().GetPixel(16, 16), {0.5f, 0, 0.5f});
    square->materials()[1]->SetColor("_Color", {1, 0, 0, 0});
    ExpectColor(Screen().GetPixel(16, 16), {0, 0, 1});
}

// The room box editor moves the vertices of a mesh it keeps; the picture follows.
TEST_F(SceneRendererTest, MeshEditedInPlaceIsDrawnAsItIsNow) {
    AddCamera(Color::black());
    engine::MeshRenderer* square = AddSquare(Plain({1, 0, 0, 1}), {}, 0.25f);
    ExpectColor(Screen().GetPixel(16, 16), {1, 0, 0});
    engine::Mesh& mesh = *square->GetComponent<engine::MeshFilter>()->sharedMesh;
    for (Vector3& vertex : mesh.vertices)
        vertex += Vector3(3, 0, 0);
    mesh.RecalculateBounds();
    const engine::Texture2D screen = Screen();
    ExpectColor(screen.GetPixel(16, 16), Color::black());
    ExpectColor(screen.GetPixel(28, 16), {1, 0, 0});
}

// The room's surfaces lie over the photo and show only received shadows: nothing here.
TEST_F(SceneRendererTest, MatteShadowSurfaceHidesNothingBehindIt) {
    AddCamera(Color::black());
    auto matte = engine::Resources::LoadMaterial("Materials/FX_Matte Shadow");
    ASSERT_TRUE(matte);
    AddSquare(matte, {0, 0, -1});
    AddSquare(Plain({0, 1, 0, 1}), {0, 0, 1});
    ExpectColor(Screen().GetPixel(16, 16), {0, 1, 0});
}

TEST_F(SceneRendererTest, LitColourFollowsBrightnessLightsAndAmbient) {
    AddCamera();
    auto material = Plain({0.4f, 0.4f, 0.4f, 1});
    AddSquare(material);
    struct Case {
        float brightness; // the factor the model build multiplies the colour by
        float intensity;
        float expected;
    };
    const float ambient = engine::SceneRenderer::kAmbient;
    const Case cases[] = {
        {1, 1 - ambient, 0.4f},
        {2.05f, 1 - ambient, 0.82f},
        {1, 0, 0.4f * ambient},
        {3, 1 - ambient, 1}, // saturates
    };
    for (const Case& c : cases) {
        material->SetColor("_Color",
                           Color(0.4f, 0.4f, 0.4f, 1) * Color(c.brightness, c.brightness, c.brightness, 1));
        light->intensity = c.intensity;
        const float level = c.expected;
        SCOPED_TRACE(c.brightness);
        ExpectColor(Screen().GetPixel(16, 16), {level, level, level});
    }
    // A point light lights only within its range.
    material->SetColor("_Color", {0.4f, 0.4f, 0.4f, 1});
    light->type = engine::LightType::Point;
    light->intensity = 1 - ambient;
    light->transform()->SetPosition({0, 0, -1});
    light->range = 0.5f;
    ExpectColor(Screen().GetPixel(16, 16), {0.4f * ambient, 0.4f * ambient, 0.4f * ambient});
    light->range = 100;
    ExpectColor(Screen().GetPixel(16, 16), {0.4f, 0.4f, 0.4f}, 0.04f);
}

TEST_F(SceneRendererTest, CameraFeedBufferDrawsBehindTheSceneOfEachCameraHoldingIt) {
    engine::Camera* main = AddCamera();
    auto feedPicture = std::make_shared<engine::Texture2D>(1, 1);
    const std::vector<Color> yellow{Color::yellow()};
    feedPicture->SetPixels(yellow);
    auto feed = std::make_shared<engine::CommandBuffer>();
    feed->Blit(feedPicture);
    main->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, feed);
    AddSquare(Plain({1, 0, 0, 1}), {}, 0.5f);
    engine::Texture2D screen = Screen();
    ExpectColor(screen.GetPixel(2, 2), Color::yellow());
    ExpectColor(screen.GetPixel(16, 16), {1, 0, 0});

    // Handed to a second camera drawing into a texture, as the capture of the feed alone does.
    engine::Camera* capture = AddCamera({0, 0, 1, 1});
    capture->cullingMask = 0;
    capture->targetTexture = std::make_shared<engine::RenderTexture>(8, 8, 24);
    capture->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque,
                              main->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque).front());
    capture->Render();
    engine::RenderTexture::active = capture->targetTexture;
    engine::Texture2D picture(8, 8);
    ASSERT_TRUE(picture.ReadPixels({0, 0, 8, 8}, 0, 0));
    engine::RenderTexture::active.reset();
    ExpectColor(picture.GetPixel(4, 4), Color::yellow());
}

TEST(RenderTexture, OutlivesItsRendererAndIsMadeAgainByTheNext) {
    test::Harness harness;
    engine::Screen::SetSize(8, 8);
    auto texture = std::make_shared<engine::RenderTexture>(4, 4, 16, engine::RenderTextureFormat::RGB565);
    {
        engine::Renderer renderer(harness.runtime());
        ASSERT_TRUE(renderer.active());
        EXPECT_NE(texture->target(), nullptr);
    }
    EXPECT_EQ(texture->target(), nullptr);
    engine::Texture2D picture(4, 4);
    EXPECT_FALSE(picture.ReadPixels({0, 0, 4, 4}, 0, 0));
    engine::Renderer renderer(harness.runtime());
    auto* camera = SceneObject::Create("camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::green();
    camera->targetTexture = texture;
    harness.Frame();
    engine::RenderTexture::active = texture;
    ASSERT_TRUE(picture.ReadPixels({2, 2, 4, 4}, 0, 0)); // only the part inside is copied
    engine::RenderTexture::active.reset();
    ExpectColor(picture.GetPixel(1, 1), Color::green());
    EXPECT_FLOAT_EQ(picture.GetPixel(3, 3).a, 0); // beyond the texture: left as it was
}

// The twirl turns the picture at its centre and leaves it alone beyond the radius; its owner sets
// the parameters when the hook is raised, just before the pass.
TEST_F(SceneRendererTest, TheTwirlEffectTurnsThePictureWithinItsRadiusOnly) {
    engine::Camera* camera = AddCamera();
    // Red on the left, blue on the right, each a full half of the picture.
    AddSquare(Plain({1, 0, 0, 1}), {-1, 0, 0});
    AddSquare(Plain({0, 0, 1, 1}), {1, 0, 0});
    const engine::Texture2D plain = Screen();
    ExpectColor(plain.GetPixel(12, 16), {1, 0, 0});

    auto effect = std::make_shared<engine::Material>(engine::Camera::kTwirl);
    camera->imageEffect = effect;
    int raised = 0;
    camera->onRenderImage.Add([&] {
        ++raised;
        effect->SetMatrix("_RotationMatrix",
                          engine::Matrix4x4::Rotate(engine::Quaternion::Euler({0, 0, 180})));
        effect->SetVector("_CenterRadius", {0.5f, 0.5f, 0.4f, 0.4f});
    });
    const engine::Texture2D twirled = Screen();
    EXPECT_GE(raised, 1);
    ExpectColor(twirled.GetPixel(15, 16), {0, 0, 1}, 0.1f); // just left of the centre: turned half way round
    ExpectColor(twirled.GetPixel(16, 16), {1, 0, 0}, 0.1f); // and just right of it
    ExpectColor(twirled.GetPixel(1, 16), {1, 0, 0});        // beyond the radius: as it was
    ExpectColor(twirled.GetPixel(30, 16), {0, 0, 1});

    // An unknown effect shader draws nothing over the picture and says why.
    camera->imageEffect = std::make_shared<engine::Material>("Hidden/Unknown");
    test::LogCapture log;
    ExpectColor(Screen().GetPixel(15, 16), {1, 0, 0});
    EXPECT_TRUE(log.contains("no effect shader"));
}

} // namespace
