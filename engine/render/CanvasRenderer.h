#pragma once

namespace engine {

class RenderTarget;

// Draws the UI over the screen: the root canvases in canvas order, then the immediate-mode GUI's
// controls of this frame.
class CanvasRenderer {
  public:
    void Draw(const RenderTarget& screen);
};

} // namespace engine
