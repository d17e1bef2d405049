/*
 * Lays out UTF-8 text with a fixed metric and measures how much of it fits and how large it wants
 * to be. One length rule decides where characters start, so counting, cutting and layout agree.
 * LayOutText walks the text once and closes lines at breaks and at the right edge; the methods of
 * Text pass it the label's settings and read the visible count, widths or number of lines. The
 * laid-out lines are views into the text passed in, which must outlive them.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Length in bytes of the character starting at `text[at]`.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so 3 bytes.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 1;
    // A sequence cut off by the end counts as one byte, so a walk moves forward without passing
    // the end.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

} // namespace

Character CharacterAt(std::string_view text, std::size_t at) {
    const std::size_t length = CharacterLength(text, at);
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[at + i]));
    };
    // Length 1 covers both ASCII and a malformed byte; the byte's value tells them apart.
    if (length == 1) return {1, byte(0) < 0x80 ? byte(0) : U'\uFFFD'};
    // The lead byte keeps 7 - length bits, each continuation byte 6.
    char32_t codePoint = byte(0) & (0x7Fu >> length);
    // For the bytes C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives U+00E9.
    for (std::size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    return {length, codePoint};
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        ++count;
    return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count)
        at += CharacterLength(text, at);
    return text.substr(0, at);
}

TextLayout LayOutText(std::string_view value, Vector2 size, int fontSize, HorizontalWrapMode horizontal,
                      VerticalWrapMode vertical) {
    TextLayout layout;
    if (fontSize <= 0) return layout;
    const float lineHeight = fontSize * 1.2f;
    const bool wrap = horizontal == HorizontalWrapMode::Wrap;
    const bool truncate = vertical == VerticalWrapMode::Truncate;
    if (truncate && size.y < lineHeight) return layout;
    // Whole lines only; the small allowance keeps a box of exactly n lines at n.
    const float lines =
        truncate ? std::floor(size.y / lineHeight + 1e-4f) : std::numeric_limits<float>::infinity();

    // Number of the line being filled, from 1; a float so that it compares with an infinite limit.
    float line = 1;
    float x = 0;
    std::size_t lineStart = 0;
    const auto endLine = [&](std::size_t end) {
        layout.lines.push_back({value.substr(lineStart, end - lineStart), x});
    };
    for (std::size_t at = 0; at < value.size();) {
        const Character character = CharacterAt(value, at);
        if (value[at] == '\n') {
            // The break counts as visible even when it ends the last line that fits.
            ++layout.visible;
            endLine(at);
            at += character.length;
            lineStart = at;
            x = 0;
            if (++line > lines) return layout;
            continue;
        }
        const float advance = fontSize * character.advance();
        // At font size 14 and width 30, four ASCII characters take 28; a fifth would reach 35 and
        // starts a new line.
        if (wrap && x + advance > size.x + 1e-4f) {
            if (x == 0) // wider than the box
                return layout;
            endLine(at);
            lineStart = at;
            x = 0;
            if (++line > lines) return layout;
        }
        x += advance;
        ++layout.visible;
        at += character.length;
    }
    // The last line has no break to close it, so "a\n" yields "a" and an empty line, and an empty
    // value yields one empty line.
    endLine(value.size());
    return layout;
}

std::size_t Text::VisibleCharacters(std::string_view value, Vector2 size) const {
    return LayOutText(value, size, fontSize, horizontalOverflow, verticalOverflow).visible;
}

std::size_t Text::VisibleCharacters(std::string_view value) const {
    return VisibleCharacters(value, rectTransform().rect().size());
}

float Text::preferredWidth() const {
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    float widest = 0;
    for (const TextLine& line : LayOutText(text, {unbounded, unbounded}, fontSize,
                                           HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow)
                                    .lines)
        widest = std::max(widest, line.width);
    return widest;
}

float Text::preferredHeight() const {
    // Needed because the layout of an empty text still has one line.
    if (text.empty()) return 0;
    constexpr float unbounded = std::numeric_limits<float>::infinity();
    const float width =
        horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : unbounded;
    const TextLayout layout =
        LayOutText(text, {width, unbounded}, fontSize, horizontalOverflow, VerticalWrapMode::Overflow);
    return static_cast<float>(layout.lines.size()) * fontSize * 1.2f;
}

} // namespace engine
