#pragma once

namespace engine {

class Application {
  public:
    // Frames per second the real frame loop keeps to by sleeping; 0 or less runs unthrottled.
    static inline int targetFrameRate = 30;

    // Asks the frame loop to stop after the current frame.
    static void Quit() { quitting_ = true; }
    // Set once quitting has begun (also while the runtime tears its objects down).
    static bool isQuitting() { return quitting_; }

  private:
    friend class Runtime;
    static inline bool quitting_ = false;
};

} // namespace engine
