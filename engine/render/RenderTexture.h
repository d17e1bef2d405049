#pragma once

#include <memory>

namespace engine {

class RenderTarget;

enum class RenderTextureFormat { ARGB32, RGB565 };

// A picture a camera draws into instead of the screen. Its GL framebuffer is made on first use on
// the renderer's context and goes with the texture or with the renderer, whichever ends first.
class RenderTexture {
  public:
    // A negative size is taken as 0; depth is 0, 16 or 24 bits (above 24 is taken as 24).
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // The framebuffer, made on first use; null while no renderer is active.
    RenderTarget* target();

    // Where Texture2D::ReadPixels reads from; none means the screen.
    static std::shared_ptr<RenderTexture> active;

  private:
    friend class Renderer;
    // Frees every texture's framebuffer while the renderer's context is still current.
    static void ReleaseTargets();

    int width_;
    int height_;
    int depth_;
    RenderTextureFormat format_;
    std::unique_ptr<RenderTarget> target_;
};

} // namespace engine
