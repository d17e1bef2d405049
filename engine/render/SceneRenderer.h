#pragma once

#include "engine/render/GLMeshes.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class CanvasRenderer;
class GLProgram;
class GLTextures;
class RenderTarget;

// Draws the scene through its cameras, in depth order: each camera with a target texture into it,
// and those without one onto the screen. A camera clears its viewport as its clear flags say, runs
// its command buffers before the opaque objects, then draws the mesh renderers on the layers of its
// culling mask: the opaque ones, then the canvases it draws (each on its plane, so nearer meshes
// cover it), then the transparent ones from back to front; then the line renderers, and last the
// outlines of the highlighted objects over everything.
//
// The built-in materials: "_Color" times "_MainTex" (with its scale and offset; white without a
// texture), lit by up to kMaxLights lights over a fixed ambient term, "_Metallic" dimming the
// diffuse part and tinting the highlight, "_Glossiness" sharpening and strengthening it. A colour
// above 1 brightens. Materials whose shader name begins with "Transparent" blend by the colour's
// alpha; all others are opaque whatever their alpha. The shader kMatteShadow marks a surface that
// shows only the shadows it receives: with no shadows cast, it draws nothing.
class SceneRenderer {
  public:
    static constexpr const char* kMatteShadow = "Matte Shadow";

    SceneRenderer(GLTextures& textures, CanvasRenderer& canvases);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void DrawCameras(const RenderTarget& screen);
    // One camera into its target, or onto the screen without one.
    void DrawCamera(Camera& camera, const RenderTarget& screen);
    // Ends a frame: frees what was not drawn for a while.
    void EndFrame() { meshes_.EndFrame(); }

    static constexpr int kMaxLights = 4;
    static constexpr float kAmbient = 0.25f;
    static constexpr int kOutlineRadius = 3; // pixels

  private:
    struct Draw;
    struct Draws;
    Draws CollectMeshes(const Camera& camera);
    void DrawMeshes(const Camera& camera, const std::vector<Draw>& draws, bool opaque);
    void DrawLines(const Camera& camera);
    void DrawOutlines(const Camera& camera, const RenderTarget& target);
    // The GL texture over all of the bound target.
    void DrawFullScreen(unsigned texture);
    void DrawImageEffect(Camera& camera, const RenderTarget& target);

    GLTextures& textures_;
    CanvasRenderer& canvases_;
    GLMeshes meshes_;
    Texture2D white_{1, 1};
    std::unique_ptr<GLProgram> lit_;
    std::unique_ptr<GLProgram> line_;
    std::unique_ptr<GLProgram> blit_;
    std::unique_ptr<GLProgram> mask_;
    std::unique_ptr<GLProgram> outline_;
    std::unique_ptr<RenderTarget> maskTarget_;
    std::unique_ptr<GLProgram> twirl_;
    std::unique_ptr<RenderTarget> effectTarget_;
    unsigned emptyArray_ = 0;
    unsigned lineArray_ = 0;
    unsigned lineBuffer_ = 0;
};

} // namespace engine
