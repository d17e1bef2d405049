#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A sprite tinted by the colour; without a sprite, a plain block of colour.
class Image : public Graphic {
  public:
    std::shared_ptr<const Sprite> sprite;
    // The filled share of the image, 0 to 1, from the left.
    float fillAmount = 1;
};

} // namespace engine
