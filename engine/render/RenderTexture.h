#pragma once

namespace engine {

// A picture a camera draws into instead of the screen; only its size matters so far.
class RenderTexture {
  public:
    // A negative size is taken as 0.
    RenderTexture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
};

} // namespace engine
