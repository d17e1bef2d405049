#include "engine/render/SceneRenderer.h"

#include "engine/render/RenderTarget.h"

namespace engine {

void SceneRenderer::DrawCameras(const RenderTarget&) {}

} // namespace engine
