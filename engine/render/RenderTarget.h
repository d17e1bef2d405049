#pragma once

#include "engine/render/Texture2D.h"

namespace engine {

enum class ColorFormat { RGBA8, RGB565 };

// A framebuffer with a colour texture (so that the UI can show it) and an optional depth buffer.
// Needs the renderer's GL context to be current; made and bound on the main thread only.
class RenderTarget {
  public:
    // depthBits 0, 16 or 24. A size below 1 is taken as 1.
    RenderTarget(int width, int height, ColorFormat color, int depthBits);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    unsigned colorTexture() const { return colorTexture_; }

    // Binds it for drawing with a viewport over all of it.
    void Bind() const;
    // Its pixels, rows from the bottom up as Texture2D keeps them.
    Texture2D ReadPixels() const;

  private:
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    unsigned depthBuffer_ = 0;
};

} // namespace engine
