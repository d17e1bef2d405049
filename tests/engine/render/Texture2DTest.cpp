/*
 * Builds pictures in memory and feeds them to LoadImage, checking size, row order, edge clamping
 * and refusals. Ordinary files come from stb_image_write, whose output Append gathers into a
 * vector; sizes too large to encode are faked by PngHeader, which writes a header by hand and
 * signs it with Crc32. Refusals are judged by the false result, the errors caught by an
 * ErrorCapture in scope, and the old picture still being there. The pixel budget is a static
 * setting shared between tests, so the test that changes it also restores it.
 */
#include "engine/render/Texture2D.h"

#include "tests/engine/core/Recorder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <string>
#include <vector>

using engine::Color;
using engine::Texture2D;

namespace {

// The writer may deliver a file in several pieces, so each call adds to the end. The context must
// point to a byte vector.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Top row first, as files store pictures.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> file;
    // The last argument is the row stride in bytes, four per pixel without padding, so rgba must
    // hold width * height * 4 bytes.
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
    // Row 0 is the last row of the file: loading turns the picture upside down in memory, and
    // blue, ninth to twelfth of the bytes given, comes first.
    ExpectColor(texture.GetPixel(0, 0), Color::blue(), 0, "bottom left");
    ExpectColor(texture.GetPixel(1, 0), Color(1, 1, 1, 128 / 255.0f), 0, "bottom right");
    ExpectColor(texture.GetPixel(0, 1), Color::red(), 0, "top left");
    // Each coordinate is clamped on its own: x = 5 becomes 1 and y = -3 becomes 0, the bottom
    // right pixel.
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
    // A tolerance of 0.03 allows about 7 of 255 levels of compression error.
    ExpectColor(texture.GetPixel(7, 3), Color(200 / 255.0f, 100 / 255.0f, 50 / 255.0f), 0.03f,
                "lossy, close");
}

TEST(Texture2DTest, RefusesBadDataAndKeepsThePicture) {
    Texture2D texture(1, 1);
    // A known colour is set first, so that a failed load which touched the pixels would show.
    ASSERT_TRUE(texture.SetPixels(std::vector<Color>{Color::green()}));
    const auto png = Png(4, 4, std::vector<std::uint8_t>(64, 255));
    const std::string text = "not a picture";
    // The halved PNG still begins with a valid signature, so it gets past format detection and
    // must fail during decoding without leaving a partial picture.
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
    // A negative side gives an empty texture and one error. With the refused SetPixels above that
    // makes the two counted below; reading a pixel of the empty texture adds none.
    Texture2D negative(-1, 4);
    EXPECT_EQ(negative.width(), 0);
    ExpectColor(negative.GetPixel(0, 0), Color::clear(), 0, "empty");
    EXPECT_EQ(errors.errors.size(), 2u);
}

// The CRC-32 that PNG uses, one bit at a time from the low end, over the bytes from `from` to the
// end. The subtraction turns the low bit into a mask of all zeros or all ones, so the polynomial
// is applied only when that bit was set.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG signature, a header chunk of the given size and an empty data chunk.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG numbers are big-endian: 16384 is written as 00 00 40 00.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(value >> shift));
    // 8 bits per channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    file.insert(file.end(), {8, 6, 0, 0, 0});
    // The checksum covers the chunk's type and data but not its length, so it starts after 8
    // signature bytes and 4 length bytes.
    const std::uint32_t crc = Crc32(file, 12);
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<std::uint8_t>(crc >> shift));
    file.insert(file.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e});
    return file;
}

// Pictures that once decoded to gigabytes, to a null copy or out of bounds: each is refused with
// its reason before any pixel is made.
TEST(Texture2DTest, RefusesOtherFormatsEmptyAndOversizedPictures) {
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;                             // true colour
    // TGA sizes are little-endian; 0x40 in the high bytes 13 and 15 gives 0x4000.
    tga[13] = tga[15] = 0x40, tga[16] = 32; // 16384 x 16384, 32 bits
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    bmp.resize(55, 0);
    bmp[14] = 40, bmp[26] = 1, bmp[28] = 24; // info header, width 0, 1 plane, 24 bits
    // The Huffman table announces 255 codes for each of its first two lengths, 510 in all, while a
    // table can hold at most 256.
    const std::vector<std::uint8_t> jpegTables = {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x13, 0x00, 0xff, 0xff};
    // The reason shows which check refused the file: the format test, the decoder, named by its
    // prefix, or the pixel budget.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"TGA", tga, "not a PNG or JPEG"},
        {"BMP of width 0", bmp, "not a PNG or JPEG"},
        {"JPEG with too many table codes", jpegTables, "JPEG: "},
        {"PNG of 16384 x 16384", PngHeader(16384, 16384), "exceed the budget"},
        {"PNG of width 0", PngHeader(0, 16), "PNG: "},
        {"PNG of 2^31 x 2^31", PngHeader(0x7fffffffu, 0x7fffffffu), "PNG: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D texture(1, 1);
        ErrorCapture errors;
        EXPECT_FALSE(texture.LoadImage(c.bytes));
        // Stops here on a wrong count, because the next line reads the first error.
        ASSERT_EQ(errors.errors.size(), 1u);
        EXPECT_NE(errors.errors[0].find(c.reason), std::string::npos) << errors.errors[0];
        EXPECT_EQ(texture.width(), 1);
    }
}

TEST(Texture2DTest, TheBudgetIsASetting) {
    const auto png = Png(20, 10, std::vector<std::uint8_t>(20 * 10 * 4, 9));
    const auto jpeg = Jpeg(20, 10, std::vector<std::uint8_t>(20 * 10 * 3, 9));
    Texture2D texture(0, 0);
    // The destructor puts the default back however the test ends, so later tests do not inherit
    // the small budget.
    const struct Restore {
        ~Restore() { Texture2D::maxPixels = Texture2D::kDefaultMaxPixels; }
    } restore;
    // 20 x 10 is exactly 200 pixels, so the limit itself is still accepted and 199 is the first to
    // refuse.
    Texture2D::maxPixels = 200;
    EXPECT_TRUE(texture.LoadImage(png));
    EXPECT_TRUE(texture.LoadImage(jpeg));
    Texture2D::maxPixels = 199;
    {
        ErrorCapture errors;
        EXPECT_FALSE(texture.LoadImage(png));
        EXPECT_FALSE(texture.LoadImage(jpeg));
        EXPECT_EQ(errors.errors.size(), 2u);
    }
}

} // namespace
