#include "engine/render/CanvasRenderer.h"

#include "engine/render/RenderTarget.h"

namespace engine {

void CanvasRenderer::Draw(const RenderTarget&) {}

} // namespace engine
