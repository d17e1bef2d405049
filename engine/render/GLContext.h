#pragma once

#include <memory>

namespace engine {

// An OpenGL ES 3 context over EGL with no window surface: everything is drawn into framebuffers
// of our own, so a desktop window and a headless run draw the same way. On a machine without a
// GPU, Mesa's software rasteriser serves it.
class GLContext {
  public:
    // None, with the reason logged, when no display or context can be had.
    static std::unique_ptr<GLContext> Create();
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes this context current on the calling thread.
    bool MakeCurrent() const;

  private:
    GLContext(void* display, void* context) : display_(display), context_(context) {}

    void* display_;
    void* context_;
};

} // namespace engine
