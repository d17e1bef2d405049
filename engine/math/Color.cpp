/*
 * Blends two colours channel by channel, alpha included.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color from, Color to, float t) {
    return from + (to - from) * Mathf::Clamp01(t);
}

} // namespace engine
