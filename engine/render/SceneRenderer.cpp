/*
 * Turns cameras, mesh renderers, lines and highlighters into OpenGL ES 3 draw calls, one camera at
 * a time. For a camera, CollectMeshes sorts submeshes into an opaque and a transparent list, and
 * DrawMeshes draws each list in its own pass, with the canvases between them. Lines, outlines and
 * the image effect then go onto the same target. The passes set the depth, culling and blend
 * switches they need instead of restoring them, so their order matters, and ResetState ends the
 * camera. A pass whose program pointer is null is skipped. The GL context must be current from
 * construction to destruction.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLTextures.h"
#include "engine/render/Highlighter.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Shared by the lit and the mask programs; the mask's fragment shader reads no varyings, so it can
// leave uNormalMatrix and uTextureST unset. uTextureST holds the scale in xy and the offset in zw:
// a uv of 0.5 with scale 2 and offset 0.25 samples at 1.25.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uNormalMatrix;
uniform vec4 uTextureST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uTextureST.xy + uTextureST.zw;
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uMetallic;
uniform float uGlossiness;
uniform float uAmbient;
uniform bool uOpaque;  // opaque surfaces cover what lies behind them, whatever their colour's alpha
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec4 uLightPosition[4]; // w 0: xyz is the direction towards the light; w 1: its position
uniform vec4 uLightColor[4];    // colour times intensity, and the range
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv);
    float normalLength = length(vNormal);
    vec3 n = normalLength > 0.0 ? vNormal / normalLength : vec3(0.0);
    vec3 v = normalize(uCameraPosition - vWorld);
    float shininess = exp2(10.0 * uGlossiness + 1.0);
    vec3 diffuse = vec3(uAmbient);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = uLightPosition[i].xyz;
        float attenuation = 1.0;
        if (uLightPosition[i].w > 0.5) {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float lightDistance = max(length(d), 1e-4);
            l = d / lightDistance;
            attenuation = clamp(1.0 - lightDistance / uLightColor[i].a, 0.0, 1.0);
            attenuation *= attenuation;
        }
        float lambert = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * lambert * attenuation;
        if (lambert > 0.0)
            specular += uLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * attenuation;
    }
    vec3 highlight = mix(vec3(0.04), albedo.rgb, uMetallic) * uGlossiness;
    fragColor = vec4(albedo.rgb * diffuse * (1.0 - 0.6 * uMetallic) + specular * highlight,
                     uOpaque ? 1.0 : albedo.a);
}
)";

// The alpha is written as 1 whatever the colour's own alpha, because the outline pass tells shape
// from background by alpha alone.
const char* const kMaskFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, 1.0); }
)";

// There is no model matrix, so the positions must arrive in world space. Location 1 is left out
// because lines carry no normal.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec4 uTextureST;
out vec2 vUv;
void main() {
    vUv = aUv * uTextureST.xy + uTextureST.zw;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Emission is added after the texture, so it shows even where the texel is black; the alpha still
// comes from colour and texel alone.
const char* const kLineFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uMainTex, vUv);
    fragColor = vec4(uColor.rgb * texel.rgb + uEmission.rgb, uColor.a * texel.a);
}
)";

// One triangle over the whole viewport, without vertex data.
const char* const kFullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 position = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = (position + 1.0) * 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUv); }
)";

// The twirl image effect: the picture turned at the centre, less and less out to the radius.
const char* const kTwirlFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mat4 _RotationMatrix;
uniform vec4 _CenterRadius;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 offset = vUv - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float along = min(1.0, length(offset / _CenterRadius.zw));
    fragColor = texture(_MainTex, mix(turned, offset, along) + _CenterRadius.xy);
}
)";

// A pixel outside the highlighted shapes takes the colour of one within the outline's width, which
// is declared before this text.
const char* const kOutlineFragment = R"(
uniform sampler2D uMask;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec2 here = gl_FragCoord.xy * uTexel;
    if (texture(uMask, here).a > 0.5) discard;
    for (int y = -kOutlineRadius; y <= kOutlineRadius; ++y) {
        for (int x = -kOutlineRadius; x <= kOutlineRadius; ++x) {
            if (x * x + y * y > kOutlineRadius * kOutlineRadius) continue;
            vec4 near = texture(uMask, here + vec2(float(x), float(y)) * uTexel);
            if (near.a > 0.5) {
                fragColor = vec4(near.rgb, 1.0);
                return;
            }
        }
    }
    discard;
}
)";

// A layer is one bit of the mask: layer 5 tests the value 32. The "& 31" keeps the shift within
// the 32 bits of an int, where a larger count would be undefined.
bool Drawn(const Component& component, const Camera& camera) {
    return (camera.cullingMask & (1 << (component.gameObject()->layer & 31))) != 0;
}

// Compares the start of the name and respects case, so any suffix after "Transparent" still
// blends.
bool IsTransparent(const Material& material) {
    return material.shader().starts_with("Transparent");
}

// Whole pixels, as glViewport and glScissor take them.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Rounds the edges and derives the size from them, so that adjoining cameras meet exactly. With a
// border at 100.5 and an end at 201, both sides use 101: the first is 101 wide, the second 100.
// Rounding the widths separately would make both 101 and run one pixel over.
Viewport ViewportOf(const Camera& camera) {
    const Rect pixels = camera.pixelRect();
    const int x0 = static_cast<int>(std::lround(pixels.xMin())),
              y0 = static_cast<int>(std::lround(pixels.yMin()));
    return {x0, y0, static_cast<int>(std::lround(pixels.xMax())) - x0,
            static_cast<int>(std::lround(pixels.yMax())) - y0};
}

// The scissor is needed as well as the viewport because glClear ignores the viewport: without it,
// a camera covering part of the target would clear all of it. The scissor test stays enabled on
// return.
void SetViewport(const Viewport& viewport) {
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Binds the picture to unit 0, or the fallback when there is no picture or its GL name comes back
// as 0. The program must already be in use, since glUniform calls go to the current program; the
// same holds for SetColor and SetTextureST.
void UseTexture(GLTextures& textures, const GLProgram& program, const char* uniform,
                const std::shared_ptr<Texture2D>& picture, const Texture2D& fallback) {
    glActiveTexture(GL_TEXTURE0);
    unsigned texture = picture ? textures.Get(*picture) : 0;
    if (!texture) texture = textures.Get(fallback);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.Uniform(uniform), 0);
}

void SetColor(const GLProgram& program, const char* uniform, Color color) {
    glUniform4f(program.Uniform(uniform), color.r, color.g, color.b, color.a);
}

// Packs the scale into xy and the offset into zw, the layout that both vertex shaders with
// uTextureST read.
void SetTextureST(const GLProgram& program, const Material& material) {
    const Vector2 scale = material.GetTextureScale("_MainTex"),
                  offset = material.GetTextureOffset("_MainTex");
    glUniform4f(program.Uniform("uTextureST"), scale.x, scale.y, offset.x, offset.y);
}

// The view matrix stands on the right because it is applied to the point first.
Matrix4x4 ViewProjection(const Camera& camera) {
    return camera.projectionMatrix() * camera.worldToCameraMatrix();
}

// Determinant of the upper left 3x3 part, leaving out translation. Its sign tells whether the
// matrix mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1, as two mirrorings make a
// rotation.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Back to the state the UI expects: no depth, culling, blending or scissor.
void ResetState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
    // doing anything.
    glDepthMask(GL_TRUE);
    // Counter-clockwise is GL's default; DrawMeshes works with the opposite winding.
    glFrontFace(GL_CCW);
    // Unbound so that later attribute or index buffer calls cannot alter an array owned here.
    glBindVertexArray(0);
}

} // namespace

// One submesh of one renderer, with what its drawing needs.
struct SceneRenderer::Draw {
    // Held while further meshes are fetched and until the draw lists are used, so the entries must
    // stay where they are for that long.
    const GLMeshes::Entry* buffers; // the mesh's, uploaded once for all its submeshes
    int submesh;
    const Material* material;
    Matrix4x4 model;
    // Measured along the camera's forward axis, so it is negative for a centre behind the camera.
    float distance; // from the camera, for sorting the transparent ones
};

// The opaque list keeps the order in which the renderers were found, as the depth test settles
// what covers what.
struct SceneRenderer::Draws {
    std::vector<Draw> opaque;
    std::vector<Draw> transparent; // back to front
};

// Builds the programs and the two vertex arrays once.
SceneRenderer::SceneRenderer(GLTextures& textures, CanvasRenderer& canvases)
    : textures_(textures), canvases_(canvases) {
    // A white texel leaves the colour unchanged when multiplied, so the shaders need no separate
    // path for materials without a texture.
    std::vector<Color> white(1, Color::white());
    white_.SetPixels(white);
    lit_ = GLProgram::Build("lit", kMeshVertex, kLitFragment);
    mask_ = GLProgram::Build("outline mask", kMeshVertex, kMaskFragment);
    line_ = GLProgram::Build("line", kLineVertex, kLineFragment);
    blit_ = GLProgram::Build("blit", kFullScreenVertex, kBlitFragment);
    twirl_ = GLProgram::Build("twirl", kFullScreenVertex, kTwirlFragment);
    // The version directive has to come first in a shader, so it is joined on here ahead of the
    // radius, and kOutlineFragment carries none itself. A radius of 3 yields "const int
    // kOutlineRadius = 3;", which keeps the shader in step with the margin in DrawOutlines.
    const std::string outline = "#version 300 es\nprecision mediump float;\nconst int kOutlineRadius = " +
                                std::to_string(kOutlineRadius) + ";" + kOutlineFragment;
    outline_ = GLProgram::Build("outline", kFullScreenVertex, outline.c_str());
    // Has no attributes enabled; it is bound for the full-screen triangle, whose corners come from
    // gl_VertexID.
    glGenVertexArrays(1, &emptyArray_);
    glGenVertexArrays(1, &lineArray_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineArray_);
    // Must be bound before the attribute pointers are set, because each pointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    // A vertex is x, y, z, u, v: 20 bytes, with the uv starting at byte 12. DrawLines fills the
    // buffer in this order.
    constexpr GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// Deletes the raw GL names held as plain integers; the programs and render targets are released by
// their own unique_ptr members afterwards.
SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &emptyArray_);
    glDeleteVertexArrays(1, &lineArray_);
    glDeleteBuffers(1, &lineBuffer_);
}

void SceneRenderer::DrawCameras(const RenderTarget& screen) {
    for (Camera* camera : Camera::allCameras())
        DrawCamera(*camera, screen);
    // A camera with a target texture leaves that target bound, so the screen is bound again for
    // whatever draws next.
    screen.Bind();
}

// Runs all passes of one camera. The target must be bound and the viewport set before the clear,
// since both decide which pixels it touches.
void SceneRenderer::DrawCamera(Camera& camera, const RenderTarget& screen) {
    const RenderTarget* target = camera.targetTexture ? camera.targetTexture->target() : &screen;
    const Viewport viewport = ViewportOf(camera);
    // A target texture may yield no target, and a rectangle may round to nothing; the camera is
    // then skipped before any GL state changes.
    if (!target || viewport.width <= 0 || viewport.height <= 0) return;
    target->Bind();
    SetViewport(viewport);

    // A depth clear has no effect while depth writes are masked off.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
        // No sky is drawn here: a sky clears to the background colour like a solid colour.
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the colours already there, so this camera draws over the earlier picture without being
    // hidden by its depths.
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // DrawFullScreen turns the depth test off, and GL then writes no depth either, so these
    // pictures lie behind every mesh drawn later. With several blits the last one covers the
    // others.
    for (const auto& buffer : camera.GetCommandBuffers(CameraEvent::BeforeForwardOpaque))
        for (const auto& picture : buffer->blits())
            DrawFullScreen(textures_.Get(*picture));

    // Collected once for both mesh passes, so they work from the same matrices and distances.
    const Draws draws = CollectMeshes(camera);
    DrawMeshes(camera, draws.opaque, true);
    canvases_.DrawCamera(camera, *target);
    // Sets again what the remaining passes rely on, whatever viewport and scissor the canvases
    // left behind.
    SetViewport(viewport);
    DrawMeshes(camera, draws.transparent, false);
    DrawLines(camera);
    DrawOutlines(camera, *target);
    // Runs after the outlines because it reads the target's finished colours.
    if (camera.imageEffect) DrawImageEffect(camera, *target);
    ResetState();
}

// Applies the camera's effect material to the picture already in the target; the twirl is the one
// effect known here.
void SceneRenderer::DrawImageEffect(Camera& camera, const RenderTarget& target) {
    // Raised before the material is read, so a handler can still set its matrix and vector for
    // this frame, or replace or remove the effect.
    camera.onRenderImage.Raise();
    // A copy of the pointer keeps the material alive to the end of the method. It is tested again
    // because the handler may have cleared it, and without blit_ the result could not be brought
    // back.
    const std::shared_ptr<Material> effect = camera.imageEffect;
    if (!effect || !blit_) return;
    if (effect->shader() != Camera::kTwirl || !twirl_) {
        Debug::LogError("image effect: no effect shader \"" + effect->shader() + "\"");
        return;
    }
    // Drawn into a picture of its own, then back over the target, which cannot be read while drawn.
    if (!effectTarget_ || effectTarget_->width() != target.width() ||
        effectTarget_->height() != target.height())
        effectTarget_ =
            std::make_unique<RenderTarget>(target.width(), target.height(), ColorFormat::RGBA8, 0);
    // The pass must write its pixels unchanged, so nothing may test, blend or cull them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyArray_);
    glActiveTexture(GL_TEXTURE0);
    effectTarget_->Bind();
    twirl_->Use();
    glBindTexture(GL_TEXTURE_2D, target.colorTexture());
    glUniform1i(twirl_->Uniform("_MainTex"), 0);
    // GL_FALSE means the matrix is passed in the column-major order GL expects, without
    // transposing.
    glUniformMatrix4fv(twirl_->Uniform("_RotationMatrix"), 1, GL_FALSE,
                       effect->GetMatrix("_RotationMatrix").m);
    const Vector4 centreRadius = effect->GetVector("_CenterRadius");
    glUniform4f(twirl_->Uniform("_CenterRadius"), centreRadius.x, centreRadius.y, centreRadius.z,
                centreRadius.w);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // DrawFullScreen draws into whatever is bound, so the target has to be bound again first.
    target.Bind();
    DrawFullScreen(effectTarget_->colorTexture());
}

// Overwrites the bound target within the current viewport and scissor, alpha included. Depth test,
// blending and culling stay off afterwards, so the next pass must enable what it needs.
void SceneRenderer::DrawFullScreen(unsigned texture) {
    if (!blit_) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    blit_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(blit_->Uniform("uSource"), 0);
    glBindVertexArray(emptyArray_);
    // The corners are (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole clip
    // square, without the diagonal seam of two.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Builds this camera's draw lists. A renderer without a mesh or vertices adds nothing, and one
// with several materials adds a draw for each usable one.
SceneRenderer::Draws SceneRenderer::CollectMeshes(const Camera& camera) {
    Draws draws;
    // Without the lit program nothing could be drawn, so no mesh is uploaded either.
    if (!lit_) return draws;
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    for (MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        if (!Drawn(*renderer, camera)) continue;
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
        if (!mesh || mesh->vertices.empty()) continue;
        const Matrix4x4 model = renderer->transform()->localToWorldMatrix();
        // Depth of the bounds' centre along the view direction, not the straight distance: a
        // centre 10 ahead and 5 to the side counts as 10. One value serves all submeshes of the
        // renderer.
        const float distance = Vector3::Dot(model.MultiplyPoint3x4(mesh->bounds().center) - eye, forward);
        const auto& materials = renderer->sharedMaterials();
        const GLMeshes::Entry* buffers = nullptr;
        // Materials past the last submesh draw that submesh again, over it (a highlight layer).
        for (int i = 0; mesh->subMeshCount() > 0 && i < static_cast<int>(materials.size()); ++i) {
            // An empty slot is skipped but keeps its index, so later materials still match their
            // submeshes.
            if (!materials[static_cast<std::size_t>(i)]) continue;
            const Material* material = materials[static_cast<std::size_t>(i)].get();
            // With two submeshes and three materials the indices are 0, 1 and 1.
            const int submesh = std::min(i, mesh->subMeshCount() - 1);
            // It would show only the shadows it receives, and none are cast here.
            if (material->shader() == kMatteShadow) continue;
            // Fetched at the first material that draws, so a mesh with only skipped materials is
            // never uploaded from here.
            if (!buffers) buffers = &meshes_.Get(*mesh);
            (IsTransparent(*material) ? draws.transparent : draws.opaque)
                .push_back({buffers, submesh, material, model, distance});
        }
    }
    // Must be stable: draws of one renderer share a distance, and a layer has to stay behind its
    // base in the list to be drawn over it.
    std::stable_sort(draws.transparent.begin(), draws.transparent.end(),
                     [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    return draws;
}

// Sets camera and light uniforms once for the list, then the material and matrices for each draw.
// The caller's flag picks blending, depth writes and the shader's alpha.
void SceneRenderer::DrawMeshes(const Camera& camera, const std::vector<Draw>& draws, bool opaque) {
    if (!lit_ || draws.empty()) return;
    const Vector3 eye = camera.transform()->position();
    lit_->Use();
    const Matrix4x4 viewProjection = ViewProjection(camera);
    glUniformMatrix4fv(lit_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(lit_->Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform1f(lit_->Uniform("uAmbient"), kAmbient);
    // Four floats a light in both, so dividing the size by 4 gives the number of lights.
    std::vector<float> positions, colors;
    for (const Light* light : Light::allLights()) {
        // Lights beyond kMaxLights are dropped in list order, not by brightness or distance, as
        // the shader arrays have no room for them.
        if (positions.size() / 4 >= static_cast<std::size_t>(kMaxLights)) break;
        const Color c = light->color * light->intensity;
        if (light->type == LightType::Directional) {
            // The shader wants the direction towards the light, hence the reversed forward vector;
            // the 0 in w marks it as a direction.
            const Vector3 towards = light->transform()->forward() * -1.0f;
            positions.insert(positions.end(), {towards.x, towards.y, towards.z, 0});
        } else {
            // Any light that is not directional is treated as a point light, marked by 1 in w.
            const Vector3 at = light->transform()->position();
            positions.insert(positions.end(), {at.x, at.y, at.z, 1});
        }
        // The shader divides by the range, so it is kept above zero.
        colors.insert(colors.end(), {c.r, c.g, c.b, std::max(light->range, 1e-4f)});
    }
    const auto lights = static_cast<GLsizei>(positions.size() / 4);
    glUniform1i(lit_->Uniform("uLightCount"), lights);
    if (lights > 0) {
        glUniform4fv(lit_->Uniform("uLightPosition"), lights, positions.data());
        glUniform4fv(lit_->Uniform("uLightColor"), lights, colors.data());
    }

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a further material on the same submesh pass at equal depth; with plain
    // less, the layer would vanish.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUniform1i(lit_->Uniform("uOpaque"), opaque ? 1 : 0);
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5
        // = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Transparent surfaces are tested against depth but do not write it, so they hide neither each
    // other nor the lines drawn later.
    glDepthMask(opaque ? GL_TRUE : GL_FALSE);
    for (const Draw& draw : draws) {
        glBindVertexArray(draw.buffers->vertexArray);
        const GLMeshes::Range& range = draw.buffers->submeshes[static_cast<std::size_t>(draw.submesh)];
        if (range.count == 0) continue;
        // Clockwise faces face the viewer; a mirroring scale turns them round.
        glFrontFace(Determinant3(draw.model) < 0 ? GL_CCW : GL_CW);
        glUniformMatrix4fv(lit_->Uniform("uModel"), 1, GL_FALSE, draw.model.m);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale,
        // where the model matrix would tilt them.
        glUniformMatrix4fv(lit_->Uniform("uNormalMatrix"), 1, GL_FALSE, draw.model.inverse().transpose().m);
        SetColor(*lit_, "uColor", draw.material->GetColor("_Color"));
        glUniform1f(lit_->Uniform("uMetallic"), draw.material->GetFloat("_Metallic"));
        glUniform1f(lit_->Uniform("uGlossiness"), draw.material->GetFloat("_Glossiness"));
        SetTextureST(*lit_, *draw.material);
        UseTexture(textures_, *lit_, "uMainTex", draw.material->GetTexture("_MainTex"), white_);
        // With an index buffer bound in the vertex array, the last argument is a byte offset into
        // it, not a memory address.
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.offset));
    }
    glDepthMask(GL_TRUE);
}

// The triangles are made anew for each camera because they turn towards it. Each line is uploaded
// and drawn by itself through the shared buffer.
void SceneRenderer::DrawLines(const Camera& camera) {
    if (!line_) return;
    bool first = true;
    for (LineRenderer* line : LineRenderer::allLines()) {
        const Material* material = line->sharedMaterial().get();
        if (!Drawn(*line, camera) || !material) continue;
        std::vector<float> vertices;
        for (const LineVertex& vertex : line->FacingTriangles(camera))
            vertices.insert(vertices.end(), {vertex.position.x, vertex.position.y, vertex.position.z,
                                             vertex.uv.x, vertex.uv.y});
        if (vertices.empty()) continue;
        // State is set at the first line that has something to draw, so a camera without lines
        // changes none of it.
        if (first) {
            line_->Use();
            const Matrix4x4 viewProjection = ViewProjection(camera);
            glUniformMatrix4fv(line_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
            glEnable(GL_DEPTH_TEST);
            // A ribbon has to show whichever way its triangles wind.
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glBindVertexArray(lineArray_);
            // The array buffer binding is not part of a vertex array, so glBufferData needs it
            // bound explicitly.
            glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
            first = false;
        }
        SetColor(*line_, "uColor", material->GetColor("_Color"));
        // A material without the property gets zero emission, which adds nothing to the colour.
        const Color emission =
            material->HasProperty("_EmissionColor") ? material->GetColor("_EmissionColor") : Color::clear();
        SetColor(*line_, "uEmission", emission);
        SetTextureST(*line_, *material);
        UseTexture(textures_, *line_, "uMainTex", material->GetTexture("_MainTex"), white_);
        // Replaces the buffer's storage for each line; the attribute pointers still hold because
        // they refer to the buffer's name.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        // Five floats make a vertex: 30 floats are 6 vertices, or two triangles.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 5));
    }
    glDepthMask(GL_TRUE);
}

// Works in two passes: flat colours go into maskTarget_, then a search around each pixel of that
// mask writes the outline to the target. Neither pass tests depth, so objects in front do not hide
// an outline.
void SceneRenderer::DrawOutlines(const Camera& camera, const RenderTarget& target) {
    if (!mask_ || !outline_) return;
    struct Shape {
        const MeshRenderer* renderer;
        Color color;
    };
    std::vector<Shape> shapes;
    for (Highlighter* highlighter : Highlighter::allHighlighters()) {
        if (!highlighter->shown()) continue;
        const Color color = highlighter->ColorAt(Time::time());
        for (MeshRenderer* renderer : highlighter->gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (renderer->enabled() && Drawn(*renderer, camera)) shapes.push_back({renderer, color});
    }
    // Leaves before the mask target is created or cleared.
    if (shapes.empty()) return;

    // The mask must match the target's size, because the outline shader turns its own pixel
    // position into a mask coordinate.
    if (!maskTarget_ || maskTarget_->width() != target.width() || maskTarget_->height() != target.height())
        maskTarget_ = std::make_unique<RenderTarget>(target.width(), target.height(), ColorFormat::RGBA8, 0);
    const Viewport viewport = ViewportOf(camera);
    maskTarget_->Bind();
    SetViewport(viewport);
    // Alpha 0 marks what lies outside the shapes.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    mask_->Use();
    const Matrix4x4 viewProjection = ViewProjection(camera);
    glUniformMatrix4fv(mask_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    // The screen box of the shapes; all of the viewport when one reaches behind the camera.
    Vector2 screenMin{1e9f, 1e9f}, screenMax{-1e9f, -1e9f};
    // Grows the box to take in a point. The box starts inside out, so the first point sets both of
    // its corners.
    const auto cover = [&](Vector3 point) {
        screenMin = {std::min(screenMin.x, point.x), std::min(screenMin.y, point.y)};
        screenMax = {std::max(screenMax.x, point.x), std::max(screenMax.y, point.y)};
    };
    for (const Shape& shape : shapes) {
        const MeshFilter* filter = shape.renderer->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
        if (!mesh || mesh->vertices.empty()) continue;
        const GLMeshes::Entry& buffers = meshes_.Get(*mesh);
        const Matrix4x4 model = shape.renderer->transform()->localToWorldMatrix();
        const Bounds& bounds = mesh->bounds();
        // The three bits of the number pick the signs: corner 5, binary 101, is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local = bounds.center + Vector3::Scale(bounds.extents, {corner & 1 ? 1.0f : -1.0f,
                                                                                  corner & 2 ? 1.0f : -1.0f,
                                                                                  corner & 4 ? 1.0f : -1.0f});
            const Vector3 screen = camera.WorldToScreenPoint(model.MultiplyPoint3x4(local));
            // A point behind the camera has no usable screen position, so both viewport corners
            // are covered instead.
            if (screen.z <= 0) {
                cover({static_cast<float>(viewport.x), static_cast<float>(viewport.y), 0});
                cover({static_cast<float>(viewport.x + viewport.width),
                       static_cast<float>(viewport.y + viewport.height), 0});
            } else {
                cover(screen);
            }
        }
        glUniformMatrix4fv(mask_->Uniform("uModel"), 1, GL_FALSE, model.m);
        SetColor(*mask_, "uColor", shape.color);
        for (const GLMeshes::Range& range : buffers.submeshes)
            if (range.count > 0)
                glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(range.offset));
    }

    // The outline pass reads many mask texels a pixel, so it runs only around the shapes.
    target.Bind();
    SetViewport(viewport);
    // The outline reaches kOutlineRadius pixels beyond a shape; one more allows for rounding.
    const int margin = kOutlineRadius + 1;
    const int x0 = std::max(viewport.x, static_cast<int>(std::floor(screenMin.x)) - margin);
    const int y0 = std::max(viewport.y, static_cast<int>(std::floor(screenMin.y)) - margin);
    const int x1 = std::min(viewport.x + viewport.width, static_cast<int>(std::ceil(screenMax.x)) + margin);
    const int y1 = std::min(viewport.y + viewport.height, static_cast<int>(std::ceil(screenMax.y)) + margin);
    // Also the way out when no shape had a mesh, as the box is then still inside out.
    if (x1 <= x0 || y1 <= y0) return;
    // The triangle covers the whole viewport, so the scissor is what limits the costly shader to
    // the box.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    outline_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, maskTarget_->colorTexture());
    glUniform1i(outline_->Uniform("uMask"), 0);
    // One over the size turns pixel positions and offsets into texture coordinates.
    glUniform2f(outline_->Uniform("uTexel"), 1.0f / static_cast<float>(target.width()),
                1.0f / static_cast<float>(target.height()));
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace engine
