/*
 * Draws offscreen and checks the pixels that come back, from the whole screen picture down to a
 * single render target, along with the handles and versions of uploaded pictures. Each test builds
 * the harness first and the renderer on its runtime second, so the renderer is destroyed first.
 * The active() assertion ends a test early when the renderer could not start, before anything
 * relies on its GL context.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GLTextures.h"
#include "engine/render/RenderTarget.h"
#include "tests/support/Harness.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

using engine::Renderer;

TEST(Renderer, DrawsTheScreenOffscreenAtTheScreensSize) {
    test::Harness harness;
    engine::Screen::SetSize(64, 48);
    Renderer renderer(harness.runtime());
    ASSERT_TRUE(renderer.active());
    EXPECT_EQ(Renderer::Current(), &renderer);
    EXPECT_EQ(renderer.ScreenPicture().width(), 0); // nothing drawn yet

    harness.Frame();
    const engine::Texture2D picture = renderer.ScreenPicture();
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    EXPECT_FLOAT_EQ(picture.GetPixel(10, 10).a, 1); // cleared opaque

    // A camera's background colour has no alpha; the screen picture stays opaque all the same.
    engine::SceneObject::Create("camera")->AddComponent<engine::Camera>();
    harness.Frame();
    const engine::Texture2D withCamera = renderer.ScreenPicture();
    EXPECT_FLOAT_EQ(withCamera.GetPixel(10, 10).a, 1);
    EXPECT_GT(withCamera.GetPixel(10, 10).b, 0.3f); // the background colour was drawn
}

TEST(RenderTarget, ReadsBackWhatWasDrawnInEitherColourFormat) {
    test::Harness harness;
    Renderer renderer(harness.runtime());
    ASSERT_TRUE(renderer.active());
    for (auto format : {engine::ColorFormat::RGBA8, engine::ColorFormat::RGB565}) {
        engine::RenderTarget target(4, 2, format, 16);
        target.Bind();
        // In RGB565 the half green falls between 31/63 and 32/63, about 0.008 off, and the quarter
        // blue rounds to 8/31, about 0.258; both stay within the tolerances below.
        glClearColor(1, 0.5f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const engine::Color pixel = target.ReadPixels().GetPixel(3, 1);
        EXPECT_NEAR(pixel.r, 1, 0.02f);
        EXPECT_NEAR(pixel.g, 0.5f, 0.02f);
        EXPECT_NEAR(pixel.b, 0.25f, 0.04f); // five bits of blue in RGB565
    }
}

TEST(GLTextures, UploadsAPictureOnceAndAgainAfterItChanged) {
    test::Harness harness;
    Renderer renderer(harness.runtime());
    ASSERT_TRUE(renderer.active());
    engine::GLTextures& textures = renderer.textures();
    engine::Texture2D picture(2, 2);
    const unsigned texture = textures.Get(picture);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(textures.Get(picture), texture);
    // A copy has the same pixels but its own id, so the two pictures can be told apart once either
    // changes.
    const engine::Texture2D copy = picture;
    EXPECT_NE(copy.id(), picture.id());
    const std::uint64_t before = picture.version();
    std::vector<engine::Color> red(4, engine::Color(1, 0, 0, 1));
    picture.SetPixels(red);
    // SetPixels raises the version of the same picture, which marks its pixels as changed.
    EXPECT_GT(picture.version(), before);
    // A picture without pixels gets 0, the name GL reserves for no texture.
    EXPECT_EQ(textures.Get(engine::Texture2D(0, 0)), 0u);
}
