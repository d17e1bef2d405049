#pragma once

namespace engine {

class RenderTarget;

// Draws the scene through its cameras: each camera with a target texture into it, and those without
// one onto the screen, in depth order.
class SceneRenderer {
  public:
    void DrawCameras(const RenderTarget& screen);
};

} // namespace engine
