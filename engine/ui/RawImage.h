#pragma once

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A whole texture, such as a camera's picture, tinted by the colour.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture2D> texture;

    // Makes the rectangle the texture's size, one canvas unit per texture pixel, with the anchors
    // drawn together at their lower corner; nothing without a texture.
    void SetNativeSize();
};

} // namespace engine
