/*
 * Owns the GL context and what draws with it, and runs one frame each time the runtime calls its
 * render hook. A frame clears the screen target, draws the cameras, then the canvases over them,
 * and finally makes the picture opaque. Without a context no hook is added and the other parts
 * stay null, so entry points check for it first.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLTextures.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"

#include <GLES3/gl3.h>
#include <stdexcept>

namespace engine {

Renderer* Renderer::current_ = nullptr;

Renderer::Renderer(Runtime& runtime) : runtime_(runtime) {
    if (current_) throw std::logic_error("a renderer is already drawing");
    current_ = this;
    context_ = GLContext::Create();
    if (!context_) return;
    textures_ = std::make_unique<GLTextures>();
    canvases_ = std::make_unique<CanvasRenderer>();
    scene_ = std::make_unique<SceneRenderer>(*textures_, *canvases_);
    hook_ = runtime_.renderHooks.Add([this] { DrawFrame(); });
}

Renderer::~Renderer() {
    if (context_) {
        // The hook goes first, so that no frame can start on parts already freed. The context is
        // made current before the rest because deleting GL objects needs it, and it is itself
        // destroyed last.
        runtime_.renderHooks.Remove(hook_);
        context_->MakeCurrent();
        RenderTexture::ReleaseTargets();
        scene_.reset();
        canvases_.reset();
        screen_.reset();
        textures_.reset();
    }
    current_ = nullptr;
}

Renderer* Renderer::Current() {
    return current_;
}

Texture2D Renderer::ScreenPicture() const {
    // Reads the target as it stands: going through Screen() after a size change would replace the
    // drawn picture with a new one.
    if (!context_ || !screen_) return Texture2D(0, 0);
    context_->MakeCurrent();
    return screen_->ReadPixels();
}

bool Renderer::MakeContextCurrent() const {
    return context_ && context_->MakeCurrent();
}

RenderTarget& Renderer::Screen() {
    // A size change makes a new target, so references from earlier calls must not be kept.
    if (!screen_ || screen_->width() != engine::Screen::width() ||
        screen_->height() != engine::Screen::height())
        screen_ = std::make_unique<RenderTarget>(engine::Screen::width(), engine::Screen::height(),
                                                 ColorFormat::RGBA8, 24);
    return *screen_;
}

void Renderer::RenderCamera(Camera& camera) {
    if (!MakeContextCurrent()) return;
    scene_->DrawCamera(camera, Screen());
}

void Renderer::DrawFrame() {
    if (!context_->MakeCurrent()) {
        Debug::LogError("drawing skipped: the GL context could not be made current");
        return;
    }
    RenderTarget& screen = Screen();
    screen.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->DrawCameras(screen);
    canvases_->Draw(screen);
    // The screen shows no transparency, whatever alpha the cameras and the UI left in it.
    screen.Bind();
    // glClear obeys the scissor test, so a rectangle left over from drawing would limit it.
    glDisable(GL_SCISSOR_TEST);
    // With only alpha writable, the clear sets it to 1 and leaves the colours alone.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The mask outlasts the frame: unrestored, the next one could write nothing but alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    textures_->EndFrame();
    scene_->EndFrame();
}

} // namespace engine
