#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

// A region of a texture, in pixels from the texture's bottom left.
struct Sprite {
    std::shared_ptr<const Texture2D> texture;
    Rect rect;
};

} // namespace engine
