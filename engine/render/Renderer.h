#pragma once

#include "engine/core/Event.h"
#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

class Camera;
class CanvasRenderer;
class GLContext;
class GLTextures;
class RenderTarget;
class Runtime;
class SceneRenderer;

// Draws every frame of a runtime, in its render step: the cameras (with the canvases they draw) into
// their targets, and the screen (the cameras that draw to it, then the overlay UI) into an
// offscreen picture of the screen's size.
// A window shows that picture and snapshots read it, so a person and a test see the same frame.
// One at a time; without a GL context it logs why once and the runtime runs without drawing.
class Renderer {
  public:
    explicit Renderer(Runtime& runtime);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer; null when none is.
    static Renderer* Current();

    bool active() const { return context_ != nullptr; }
    // The screen as the last frame drew it, rows from the bottom up; 0 x 0 when inactive or
    // before the first frame.
    Texture2D ScreenPicture() const;
    // The pictures uploaded for drawing; only while active.
    GLTextures& textures() { return *textures_; }

    // Makes the renderer's context current on this thread; false when inactive or when it fails.
    bool MakeContextCurrent() const;
    // Draws one camera now, outside the frame (the camera's own Render); only while active.
    void RenderCamera(Camera& camera);

  private:
    void DrawFrame();
    // The screen's target at the screen's current size.
    RenderTarget& Screen();

    static Renderer* current_;

    Runtime& runtime_;
    Event<>::Id hook_ = 0;
    std::unique_ptr<GLContext> context_; // first member made, last gone: the others need it
    std::unique_ptr<GLTextures> textures_;
    std::unique_ptr<RenderTarget> screen_;
    std::unique_ptr<CanvasRenderer> canvases_;
    std::unique_ptr<SceneRenderer> scene_; // draws the camera-space canvases through canvases_
};

} // namespace engine
