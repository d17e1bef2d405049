#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

} // namespace engine
