#pragma once

namespace engine {

// Which way up the screen is shown; AutoRotation turns it with the device, to the orientations
// the autorotateTo settings allow.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Size of the screen in pixels, set by the host (or a test harness), and the screen's rotation
// settings. The rotation settings are kept for the run (a new run starts in Portrait with no
// turning allowed); a desktop window does not turn, so they change nothing there.
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);

    static ScreenOrientation& orientation();
    static bool& autorotateToPortrait();
    static bool& autorotateToPortraitUpsideDown();
    static bool& autorotateToLandscapeLeft();
    static bool& autorotateToLandscapeRight();

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

} // namespace engine
