#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/UIQuadBatch.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class GlyphAtlas;
class Graphic;
class Image;
class RawImage;
class RenderTarget;

// Draws the UI: over the screen, the overlay canvases in canvas order, then the immediate-mode GUI's
// controls of this frame; into a camera's target as part of the camera's drawing, the canvases that
// camera draws.
//
// On the canvases, elements are drawn in the order of their canvases' sorting orders and, within
// one order, in hierarchy order, so the element a pointer hits first is the one on top. A scroll
// view's content is clipped to its viewport. An Image shows its sprite, or a block of its colour,
// filled from the left by fillAmount; an Image or RawImage with the "Common/RoundMask" material
// takes the material's "_Color" and cuts its corners with "_RoundRadius" (a part of the width) at
// "_Aspect" (height ÷ width). A Text is laid out as its measure lays it out, with FreeType glyphs
// drawn upright at the element's scale. Without fonts, texts are left out and the rest is drawn.
class CanvasRenderer {
  public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // The overlay pass.
    void Draw(const RenderTarget& screen);
    // The canvases `camera` draws, into its target within its viewport, each on the plane at its
    // planeDistance: hidden where the camera drew nearer, and not at all outside the clip planes.
    void DrawCamera(const Camera& camera, const RenderTarget& target);

    // Where a canvas's quads go: the pixels they may touch, and the clip-space depth they are
    // tested at in a camera's drawing.
    struct Placement {
        std::optional<PixelRect> clip;
        float depth = 0;
    };

  private:
    void DrawCanvases(const std::vector<Canvas*>& roots, const Camera* camera);
    void DrawGUI(int screenHeight);
    void DrawGraphic(const Graphic& graphic, unsigned texture, const Rect& uv, float fill,
                     const Placement& placement);
    void DrawText(const Text& text, const Placement& placement);
    // Lays the lines into `box` (target pixels) at `scale` pixels per unit of the layout.
    void DrawLines(const TextLayout& layout, const Rect& box, float scale, int fontSize, TextAnchor alignment,
                   FontStyle style, Color color, const Placement& placement);
    void Fill(const Rect& box, Color color, const Placement& placement);

    std::unique_ptr<UIQuadBatch> batch_;
    std::unique_ptr<GlyphAtlas> atlas_;
};

} // namespace engine
