#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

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

std::size_t Text::VisibleCharacters(std::string_view value, Vector2 size) const {
    if (fontSize <= 0)
        return 0;
    const float lineHeight = fontSize * 1.2f;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    if (truncate && size.y < lineHeight)
        return 0;
    // Whole lines only; the small allowance keeps a box of exactly n lines at n.
    const float lines = truncate ? std::floor(size.y / lineHeight + 1e-4f) : std::numeric_limits<float>::infinity();

    std::size_t visible = 0;
    float line = 1;
    float x = 0;
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t length = CharacterLength(value, at);
        if (value[at] == '\n') {
            ++visible;
            at += length;
            if (++line > lines)
                return visible;
            x = 0;
            continue;
        }
        const float advance = fontSize * (length == 1 && static_cast<unsigned char>(value[at]) < 0x80 ? 0.5f : 1.0f);
        if (wrap && x + advance > size.x + 1e-4f) {
            if (x == 0 || ++line > lines)  // wider than the box, or no line left
                return visible;
            x = 0;
        }
        x += advance;
        ++visible;
        at += length;
    }
    return visible;
}

std::size_t Text::VisibleCharacters(std::string_view value) const {
    return VisibleCharacters(value, rectTransform().rect().size());
}

} // namespace engine
