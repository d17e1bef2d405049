/*
 * Turns characters into rectangles of one shared coverage texture. Get looks a glyph up by
 * character, size, cell width and style; on a miss, Render picks a font, shapes and rasterises the
 * outline, and Place finds room for the bitmap on horizontal shelves. Glyphs with nothing to show
 * are cached with zero size, whereas a full texture caches nothing, so the same request can
 * succeed after Clear.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/core/Debug.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace engine {
namespace {

constexpr int kPadding = 1; // keeps neighbours out of a glyph's filtered edge

// Allocates the whole texture as zeros, so the padding between glyphs reads as no coverage.
void UploadBlank(unsigned texture) {
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(GlyphAtlas::kSize) * GlyphAtlas::kSize);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 zeros.data());
}

bool IsBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}

bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
}

} // namespace

GlyphAtlas::GlyphAtlas(const std::vector<std::string>& fontPaths) {
    if (FT_Init_FreeType(&library_)) {
        Debug::LogError("texts are not drawn: FreeType does not start");
        library_ = nullptr;
        return;
    }
    std::string looked;
    for (const std::string& path : fontPaths) {
        looked += (looked.empty() ? "" : ", ") + path;
        std::error_code error;
        // The overload taking an error code returns false instead of throwing when a path cannot
        // be examined.
        if (!std::filesystem::exists(path, error)) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face)) {
            Debug::LogWarning("the font " + path + " cannot be read; it is skipped");
            continue;
        }
        faces_.push_back(face);
    }
    if (faces_.empty()) {
        Debug::LogError("texts are not drawn: no font found (looked for " + looked + ")");
        return;
    }
    glGenTextures(1, &texture_);
    UploadBlank(texture_);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    // Faces go before the library, because closing the library destroys any faces still open.
    for (FT_Face face : faces_)
        FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
}

const std::vector<std::string>& GlyphAtlas::DefaultFonts() {
    static const std::vector<std::string> fonts = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    return fonts;
}

// The pointer stays valid while other glyphs are added, as map nodes do not move, but not past
// Clear.
const Glyph* GlyphAtlas::Get(char32_t codePoint, int pixelSize, int cellWidth, FontStyle style) {
    if (!available()) return nullptr;
    if (codePoint > 0x10FFFF) codePoint = U'\uFFFD';
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    cellWidth = std::clamp(cellWidth, 1, 2 * kMaxPixelSize);
    // The clamps above keep the fields apart: the size, at most 512, takes bits 20 to 29, the cell
    // width, at most 1024, takes bits 4 to 14, and the style has the low four bits.
    const std::uint64_t key = static_cast<std::uint64_t>(codePoint) << 32 |
                              static_cast<std::uint64_t>(pixelSize) << 20 |
                              static_cast<std::uint64_t>(cellWidth) << 4 | static_cast<std::uint64_t>(style);
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    Glyph glyph;
    if (!Render(codePoint, pixelSize, cellWidth, style, glyph)) return nullptr;
    return &glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    // Packing starts again at the texture's origin, so coordinates handed out earlier no longer
    // match its contents.
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    if (texture_) UploadBlank(texture_);
}

bool GlyphAtlas::Render(char32_t codePoint, int pixelSize, int cellWidth, FontStyle style, Glyph& glyph) {
    FT_Face face = faces_.front();
    FT_UInt index = 0; // the first font's box for a character no font has
    for (FT_Face candidate : faces_) {
        if (const FT_UInt found = FT_Get_Char_Index(candidate, codePoint)) {
            face = candidate;
            index = found;
            break;
        }
    }
    // The first load is unscaled and serves to measure the natural advance; the second applies the
    // matrix worked out from it.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP))
        return true; // nothing to show; kept as an empty glyph so that it is not tried again
    // FreeType gives the advance in 64ths of a pixel. An advance of 20 in a cell of 16 gives a
    // factor of 0.8; a glyph that fits keeps 1.
    const double advance = face->glyph->advance.x / 64.0;
    const double narrow = advance > cellWidth ? cellWidth / advance : 1.0;
    // The entries are 16.16 fixed point, where 0x10000 is 1. The slant 0x3333 is about 0.2, moving
    // a point 10 pixels above the baseline 2 pixels right.
    FT_Matrix matrix{static_cast<FT_Fixed>(narrow * 0x10000), IsItalic(style) ? 0x3333 : 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    const bool loaded = !FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP);
    FT_Set_Transform(face, nullptr, nullptr);
    FT_GlyphSlot slot = face->glyph;
    if (!loaded) return true;
    // The strength is in 64ths of a pixel and grows with the size: one pixel at size 24, two at
    // 48. It must be applied to the outline before rendering.
    if (IsBold(style) && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, pixelSize * 64 / 24);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return true;

    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // Half the spare width is added on the left: an advance of 10 in a cell of 16 shifts the glyph
    // by 3. A narrowed glyph fills its cell and gets no shift.
    glyph.left = slot->bitmap_left + static_cast<int>(std::lround((cellWidth - advance * narrow) / 2));
    glyph.top = slot->bitmap_top;
    // Blank characters such as a space end here. So does a bitmap too big for even an empty
    // texture: returning false would make callers clear and retry in vain.
    if (width == 0 || height == 0 || width + kPadding > kSize || height + kPadding > kSize) return true;
    int x = 0;
    int y = 0;
    if (!Place(width, height, x, y)) return false;

    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height);
    // Rows in FreeType's bitmap are pitch bytes apart, which may exceed the width, so they are
    // packed tightly for the upload.
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, width,
                    rows.begin() + static_cast<std::ptrdiff_t>(row) * width);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    // The size is set only once the pixels are uploaded, so every earlier return leaves a glyph of
    // zero size.
    glyph.width = width;
    glyph.height = height;
    glyph.u0 = static_cast<float>(x) / kSize;
    glyph.v0 = static_cast<float>(y) / kSize;
    glyph.u1 = static_cast<float>(x + width) / kSize;
    glyph.v1 = static_cast<float>(y + height) / kSize;
    return true;
}

// Fills a shelf from left to right and opens the next one below its tallest glyph. With shelfX_ at
// 1000, a width of 30 passes 1024, so a shelf at 0 with height 20 is followed by one at 21. The
// width must not exceed kSize, which Render checks first.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (shelfX_ + width > kSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

} // namespace engine
