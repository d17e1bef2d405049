#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GLProgram;

// A rectangle of whole pixels from the target's bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The state quads are drawn with; quads in a row with the same state go out in one draw call.
struct UIQuadState {
    unsigned texture = 0;  // 0: plain white
    bool coverage = false; // the texture's red channel is the alpha of the colour (glyphs)
    // Rounded corners: the radius as a fraction of the quad's width and the quad's height ÷
    // width; no rounding while either is 0.
    float roundRadius = 0;
    float aspect = 0;
    std::optional<PixelRect> clip; // pixels outside are left as they are
    float depth = 0;               // clip-space z, for a depth-tested batch
    bool operator==(const UIQuadState&) const = default;
};

// A corner of a quad: target pixels, texture coordinates, and where it lies in the rectangle the
// rounded corners are cut from (0 to 1 on each axis).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Vector2 local;
    Color color;
};

// Draws the UI's quads blended over a render target, batched by state. Needs the renderer's GL
// context; Begin, any number of Add, then End within one draw. Quads write no depth; in a
// depth-tested batch they stay hidden behind what was drawn nearer than their depth.
class UIQuadBatch {
  public:
    // None, with the reason logged, when its shader does not build.
    static std::unique_ptr<UIQuadBatch> Create();
    ~UIQuadBatch();
    UIQuadBatch(const UIQuadBatch&) = delete;
    UIQuadBatch& operator=(const UIQuadBatch&) = delete;

    // Draws into the bound target of this size.
    void Begin(int width, int height, bool depthTested = false);
    // Corners in the order bottom left, top left, top right, bottom right.
    void Add(const UIQuadState& state, const std::array<UIVertex, 4>& corners);
    // Draws what was added; the next Add may then reuse what it drew from.
    void Flush();
    // Flushes, and turns blending, clipping and the depth test off again.
    void End();

  private:
    explicit UIQuadBatch(std::unique_ptr<GLProgram> program);

    std::unique_ptr<GLProgram> program_;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    unsigned sampler_ = 0;
    int targetSize_ = -1;
    int coverage_ = -1;
    int round_ = -1;
    int depth_ = -1;
    UIQuadState state_;
    std::vector<UIVertex> vertices_;
};

} // namespace engine
