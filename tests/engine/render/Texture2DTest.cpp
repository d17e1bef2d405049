#include "engine/render/Texture2D.h"

#include "tests/engine/core/Recorder.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::Color;
using engine::Texture2D;

namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Top row first, as files store pictures.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> file;
    stbi_write_png_to_func(Append, &file, width, height, 4, rgba.data(), width * 4);
    return file;
}

std::vector<std::uint8_t> Jpeg(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> file;
    stbi_write_jpg_to_func(Append, &file, width, height, 3, rgb.data(), 95);
    return file;
}

void ExpectColor(Color actual, Color expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

TEST(Texture2DTest, DecodesPngWithTheBottomRowFirst) {
    // Top row: red, green; bottom row: blue, half-transparent white.
    const auto file = Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    Texture2D texture(1, 1);
    ASSERT_TRUE(texture.LoadImage(file));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 2);
    ExpectColor(texture.GetPixel(0, 0), Color::blue(), 0, "bottom left");
    ExpectColor(texture.GetPixel(1, 0), Color(1, 1, 1, 128 / 255.0f), 0, "bottom right");
    ExpectColor(texture.GetPixel(0, 1), Color::red(), 0, "top left");
    ExpectColor(texture.GetPixel(5, -3), Color(1, 1, 1, 128 / 255.0f), 0, "clamped to the edge");
    EXPECT_EQ(texture.pixels().size(), 16u);
}

TEST(Texture2DTest, DecodesJpeg) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {200, 100, 50});
    Texture2D texture(0, 0);
    ASSERT_TRUE(texture.LoadImage(Jpeg(16, 8, rgb)));
    EXPECT_EQ(texture.width(), 16);
    EXPECT_EQ(texture.height(), 8);
    ExpectColor(texture.GetPixel(7, 3), Color(200 / 255.0f, 100 / 255.0f, 50 / 255.0f), 0.03f, "lossy, close");
}

TEST(Texture2DTest, RefusesBadDataAndKeepsThePicture) {
    Texture2D texture(1, 1);
    ASSERT_TRUE(texture.SetPixels(std::vector<Color>{Color::green()}));
    const auto png = Png(4, 4, std::vector<std::uint8_t>(64, 255));
    const std::string text = "not a picture";
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>(), std::vector<std::uint8_t>(text.begin(), text.end()),
          std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))}) {
        ErrorCapture errors;
        EXPECT_FALSE(texture.LoadImage(bad));
        EXPECT_EQ(errors.errors.size(), 1u);
        EXPECT_EQ(texture.width(), 1);
        ExpectColor(texture.GetPixel(0, 0), Color::green(), 0, "unchanged");
    }

    ErrorCapture errors;
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(2)));
    ExpectColor(texture.GetPixel(0, 0), Color::green(), 0, "wrong count refused");
    Texture2D negative(-1, 4);
    EXPECT_EQ(negative.width(), 0);
    ExpectColor(negative.GetPixel(0, 0), Color::clear(), 0, "empty");
    EXPECT_EQ(errors.errors.size(), 2u);
}

} // namespace
