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
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

} // namespace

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

namespace {

struct Measure {
    std::size_t visible = 0; // characters laid out before the text ran out of room
    float lines = 0;
    float widest = 0; // the widest line's advance
};

constexpr float unbounded = std::numeric_limits<float>::infinity();

// Lays `value` out in lines at most `wrapWidth` wide and at most `maxLines` many, with the fixed
// metric of the text measure.
Measure Lay(std::string_view value, int fontSize, float wrapWidth, float maxLines) {
    Measure m;
    if (value.empty()) return m;
    float line = 1;
    float x = 0;
    const auto done = [&](float lines) {
        m.widest = std::max(m.widest, x);
        m.lines = lines;
        return m;
    };
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t length = CharacterLength(value, at);
        if (value[at] == '\n') {
            ++m.visible;
            at += length;
            if (++line > maxLines) return done(maxLines);
            m.widest = std::max(m.widest, x);
            x = 0;
            continue;
        }
        const float advance = fontSize * (length == 1 && static_cast<unsigned char>(value[at]) < 0x80 ? 0.5f : 1.0f);
        if (x + advance > wrapWidth + 1e-4f) {
            if (x == 0) // wider than the box
                return done(line);
            if (++line > maxLines) // no line left
                return done(maxLines);
            m.widest = std::max(m.widest, x);
            x = 0;
        }
        x += advance;
        ++m.visible;
        at += length;
    }
    return done(line);
}

} // namespace

std::size_t Text::VisibleCharacters(std::string_view value, Vector2 size) const {
    if (fontSize <= 0) return 0;
    const float lineHeight = fontSize * 1.2f;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    if (truncate && size.y < lineHeight) return 0;
    // Whole lines only; the small allowance keeps a box of exactly n lines at n.
    const float lines = truncate ? std::floor(size.y / lineHeight + 1e-4f) : unbounded;
    return Lay(value, fontSize, wrap ? size.x : unbounded, lines).visible;
}

float Text::preferredWidth() const {
    return fontSize > 0 ? Lay(text, fontSize, unbounded, unbounded).widest : 0;
}

float Text::preferredHeight() const {
    if (fontSize <= 0) return 0;
    const float width =
        horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : unbounded;
    return Lay(text, fontSize, width, unbounded).lines * fontSize * 1.2f;
}

std::size_t Text::VisibleCharacters(std::string_view value) const {
    return VisibleCharacters(value, rectTransform().rect().size());
}

} // namespace engine
