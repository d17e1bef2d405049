#pragma once

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A whole texture, tinted by the colour: a picture, or a camera's render texture, which is shown
// instead of the picture when set.
class RawImage : public Graphic {
  public:
    std::shared_ptr<const Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;

    // Makes the rectangle the texture's size, one canvas unit per texture pixel, with the anchors
    // drawn together at their lower corner; nothing without a texture.
    void SetNativeSize();
};

} // namespace engine
