#pragma once

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A whole texture, such as a camera's picture, tinted by the colour.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture2D> texture;
};

} // namespace engine
