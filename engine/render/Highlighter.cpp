#include "engine/render/Highlighter.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void Highlighter::ConstantOn(Color color) {
    constant = true;
    constantColor = color;
}

void Highlighter::FlashingOn(Color start, Color end, float frequency) {
    flashing = true;
    flashingStartColor = start;
    flashingEndColor = end;
    flashingFrequency = frequency;
}

Color Highlighter::ColorAt(float time) const {
    if (!flashing) return constantColor;
    // At the start colour on each whole period, at the end colour half-way through.
    const float t = 0.5f - 0.5f * std::cos(2 * Mathf::PI * flashingFrequency * time);
    return Color::Lerp(flashingStartColor, flashingEndColor, t);
}

} // namespace engine
