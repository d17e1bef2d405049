#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Characters of UTF-8 text: code points, a malformed byte counting as one character.
std::size_t CharacterCount(std::string_view text);
// The text's first `count` characters (all of it when it has fewer).
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// The character that starts at text[at]: its length in bytes and its code point, U+FFFD for a
// malformed byte.
struct Character {
    std::size_t length = 1;
    char32_t codePoint = 0;
    // In font sizes: 0.5 below U+0080, 1 for any other character.
    float advance() const { return length == 1 && codePoint < 0x80 ? 0.5f : 1.0f; }
};
Character CharacterAt(std::string_view text, std::size_t at);

// One line of laid-out text: its characters without the line break, and its width.
struct TextLine {
    std::string_view characters;
    float width = 0;
};
struct TextLayout {
    std::vector<TextLine> lines; // top to bottom
    std::size_t visible = 0;     // characters shown, line breaks included
};
// The lines of `value` that show in a box of `size` at `fontSize`, laid out by the fixed metric of
// Text below; drawing and measuring share it, so what is drawn is what was measured to fit.
TextLayout LayOutText(std::string_view value, Vector2 size, int fontSize, HorizontalWrapMode horizontal,
                      VerticalWrapMode vertical);

// A text label. Its layout uses a fixed metric instead of a font, so that what fits is the same
// on every machine: a character below U+0080 advances fontSize × 0.5, any other fontSize × 1.0; a
// line is fontSize × 1.2 high. Lines break at "\n" and, when wrapping, before the first character
// that would pass the right edge. Style and alignment do not change what fits.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // How many leading characters of `value` this label would show in a box of `size` canvas
    // units, with its own font size and wrap modes; the label's own rectangle without a size.
    std::size_t VisibleCharacters(std::string_view value, Vector2 size) const;
    std::size_t VisibleCharacters(std::string_view value) const;

    // The size the text asks for with the same metric: the widest line, unwrapped; the height of
    // its lines, wrapped at the label's own width when it wraps. Layouts and fitters read these.
    float preferredWidth() const;
    float preferredHeight() const;
};

} // namespace engine
