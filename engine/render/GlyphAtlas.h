#pragma once

#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// A glyph placed in the atlas, in pixels. Its bitmap's top row is at v0.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0; // from the start of the character's cell to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top edge
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Glyphs rendered by FreeType into one texture of coverage (red channel), kept until the texture
// is full. A character takes the first of the fonts that has it. A glyph is narrowed to its cell
// when it is wider and centred in it otherwise, so text keeps to the fixed metric of Text.
// Bold and italic are made from the regular outline. Needs the renderer's GL context.
class GlyphAtlas {
  public:
    // Opens the fonts that exist among `fontPaths`; with none of them an error line says so and
    // the atlas is unavailable.
    explicit GlyphAtlas(const std::vector<std::string>& fontPaths);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Latin first, then a font with the Chinese characters.
    static const std::vector<std::string>& DefaultFonts();

    bool available() const { return !faces_.empty(); }
    unsigned texture() const { return texture_; }

    // The glyph at `pixelSize` for a cell `cellWidth` pixels wide; null when the texture has no
    // room left for it (Clear, after drawing what uses the texture, and ask again) or when the
    // atlas is unavailable.
    const Glyph* Get(char32_t codePoint, int pixelSize, int cellWidth, FontStyle style);
    // Forgets every glyph, so that the texture can be filled anew.
    void Clear();

    static constexpr int kSize = 1024;
    static constexpr int kMaxPixelSize = 512;

  private:
    bool Render(char32_t codePoint, int pixelSize, int cellWidth, FontStyle style, Glyph& glyph);
    bool Place(int width, int height, int& x, int& y);

    FT_LibraryRec_* library_ = nullptr;
    std::vector<FT_FaceRec_*> faces_;
    unsigned texture_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

} // namespace engine
