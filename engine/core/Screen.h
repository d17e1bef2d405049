#pragma once

namespace engine {

// Size of the screen in pixels, set by the host (or a test harness).
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

} // namespace engine
