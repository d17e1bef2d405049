/*
 * Encodes small textures to PNG and JPEG, reads the bytes back through LoadImage and compares the
 * pixels, exactly for PNG and within a tolerance for JPEG. Rotated is checked against a table
 * holding the expected size and landing place of the source pixels for each quarter turn. Pixels
 * are addressed with y = 0 at the bottom, so the coordinate formulas count upwards.
 */
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using engine::Color;
using engine::Texture2D;

namespace {

// A w × h picture whose every pixel has its own colour, so any misplaced pixel shows.
Texture2D Numbered(int width, int height) {
    Texture2D texture(width, height);
    std::vector<Color> colors;
    // SetPixels takes colours row by row, x running fastest. Steps of 1/8 stay distinct once
    // stored in 8 bits: (3, 2) gets red 0.375 and green 0.25.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colors.push_back({static_cast<float>(x) / 8, static_cast<float>(y) / 8, 0.5f, 1});
    texture.SetPixels(colors);
    return texture;
}

bool SameColor(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST(Texture2DEncodeTest, PngAndJpegComeBackThroughLoadImage) {
    Texture2D source(8, 8);
    std::vector<Color> colors;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) // left half red, right half blue, top half translucent
            colors.push_back(x < 4 ? Color{1, 0, 0, y < 4 ? 1.0f : 0.5f}
                                   : Color{0, 0, 1, y < 4 ? 1.0f : 0.5f});
    source.SetPixels(colors);

    const std::vector<std::uint8_t> png = source.EncodePng();
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    Texture2D fromPng(1, 1);
    ASSERT_TRUE(fromPng.LoadImage(png));
    // The four-iterator form also compares lengths, so a picture of another size fails instead of
    // being read past its end.
    EXPECT_TRUE(std::equal(fromPng.pixels().begin(), fromPng.pixels().end(), source.pixels().begin(),
                           source.pixels().end()));

    const std::vector<std::uint8_t> jpeg = source.EncodeJpeg(95);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    Texture2D fromJpeg(1, 1);
    ASSERT_TRUE(fromJpeg.LoadImage(jpeg));
    ASSERT_EQ(fromJpeg.width(), 8);
    ASSERT_EQ(fromJpeg.height(), 8);
    // Lossy and without alpha, but the halves stay where they were.
    EXPECT_TRUE(SameColor(fromJpeg.GetPixel(1, 1), {1, 0, 0, 1}, 0.1f));
    // The source has alpha 0.5 here; JPEG drops it, so the loaded pixel is opaque.
    EXPECT_TRUE(SameColor(fromJpeg.GetPixel(6, 6), {0, 0, 1, 1}, 0.1f));
}

TEST(Texture2DEncodeTest, EmptyTextureHasNoFile) {
    const Texture2D empty(0, 0);
    EXPECT_TRUE(empty.EncodePng().empty());
    EXPECT_TRUE(empty.EncodeJpeg().empty());
}

TEST(Texture2DEncodeTest, RotationTable) {
    // Unequal sides make a forgotten swap of width and height visible.
    const int W = 4, H = 3;
    const Texture2D source = Numbered(W, H);
    struct Case {
        int degrees;
        int width, height;
        // Where source pixel (i, j) lands.
        int (*x)(int i, int j);
        int (*y)(int i, int j);
    };
    // W and H are compile-time constants, so the lambdas use them without capturing and still
    // convert to plain function pointers.
    const Case cases[] = {
        {0, W, H, [](int i, int) { return i; }, [](int, int j) { return j; }},
        {90, H, W, [](int, int j) { return j; }, [](int i, int) { return W - 1 - i; }},
        {180, W, H, [](int i, int) { return W - 1 - i; }, [](int, int j) { return H - 1 - j; }},
        {270, H, W, [](int, int j) { return H - 1 - j; }, [](int i, int) { return i; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const std::optional<Texture2D> turned = source.Rotated(c.degrees);
        ASSERT_TRUE(turned);
        ASSERT_EQ(turned->width(), c.width);
        ASSERT_EQ(turned->height(), c.height);
        // At 90 degrees, source (0, 0) goes to (0, 3) and (3, 2) to (2, 0) in the 3 x 4 result.
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i)
                EXPECT_TRUE(SameColor(turned->GetPixel(c.x(i, j), c.y(i, j)), source.GetPixel(i, j), 0))
                    << i << "," << j;
    }
    // A quarter turn clockwise takes the top-left corner to the top right.
    EXPECT_TRUE(SameColor(source.Rotated(90)->GetPixel(H - 1, W - 1), source.GetPixel(0, H - 1), 0));

    // Angles are not wrapped: -90 and 360 are refused although 270 and 0 describe the same turns.
    for (const int bad : {45, -90, 360})
        EXPECT_FALSE(source.Rotated(bad)) << bad;
}

} // namespace
