/*
 * Gathers UI quads as triangles in memory and sends each run of quads with equal state to OpenGL
 * in one draw call. Begin binds the program, sampler and vertex array and sets the blending; Add
 * appends to the pending vertices and has Flush draw them first when the state changes; End draws
 * the rest and unbinds. Flush sets uniforms on whichever program is current and relies on Begin's
 * bindings, so other GL code must not change them between Begin and End.
 */
#include "engine/render/UIQuadBatch.h"

#include "engine/render/GLProgram.h"

#include <GLES3/gl3.h>
#include <cstddef>

namespace engine {
namespace {

// Pixels become clip space by division: on a target 800 wide, x = 200 gives 200 / 800 * 2 - 1 =
// -0.5.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
uniform vec2 uTargetSize;
uniform float uDepth;
out vec2 vUV;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vUV = aUV;
    vLocal = aLocal;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, uDepth, 1.0);
}
)";

// The rounding measures how far p lies from the inner rectangle that joins the corner centres.
// With uRound (0.25, 0.5) the radius stays 0.25 and p = (0, 0) has its centre at (0.25, 0.25), so
// outside is about 0.35 - 0.25 = 0.1, and alpha is 0 once that exceeds half a pixel. Capping the
// radius at half the shorter side keeps the lower clamp bound from passing the upper one.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform bool uCoverage;
uniform vec2 uRound; // radius as a part of the width, height / width
in vec2 vUV;
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUV);
    vec4 color = uCoverage ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
    if (uRound.x > 0.0 && uRound.y > 0.0) {
        // In units of the width: the rectangle is 1 wide and aspect high.
        vec2 p = vec2(vLocal.x, vLocal.y * uRound.y);
        float radius = min(uRound.x, min(0.5, 0.5 * uRound.y));
        vec2 centre = clamp(p, vec2(radius), vec2(1.0 - radius, uRound.y - radius));
        float outside = length(p - centre) - radius;
        color.a *= clamp(0.5 - outside / max(fwidth(outside), 1e-6), 0.0, 1.0);
    }
    fragColor = color;
}
)";

} // namespace

std::unique_ptr<UIQuadBatch> UIQuadBatch::Create() {
    auto program = GLProgram::Build("UI", kVertexShader, kFragmentShader);
    if (!program) return nullptr;
    return std::unique_ptr<UIQuadBatch>(new UIQuadBatch(std::move(program)));
}

UIQuadBatch::UIQuadBatch(std::unique_ptr<GLProgram> program) : program_(std::move(program)) {
    targetSize_ = program_->Uniform("uTargetSize");
    coverage_ = program_->Uniform("uCoverage");
    round_ = program_->Uniform("uRound");
    depth_ = program_->Uniform("uDepth");
    // glUniform1i writes to the current program, so Use comes first.
    program_->Use();
    glUniform1i(program_->Uniform("uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(UIVertex, position));
    attribute(1, 2, offsetof(UIVertex, uv));
    attribute(2, 2, offsetof(UIVertex, local));
    attribute(3, 4, offsetof(UIVertex, color));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // The UI samples with clamped edges whatever the texture's own settings, which meshes share.
    glGenSamplers(1, &sampler_);
    // The white texture has no mipmaps, which the default minifying filter would need; GL_LINEAR
    // reads the single level.
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UIQuadBatch::~UIQuadBatch() {
    glDeleteSamplers(1, &sampler_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UIQuadBatch::Begin(int width, int height, bool depthTested) {
    program_->Use();
    glUniform2f(targetSize_, static_cast<float>(width), static_cast<float>(height));
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha gets factors of its own so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    glBindVertexArray(vertexArray_);
    state_ = {};
    vertices_.clear();
}

void UIQuadBatch::Add(const UIQuadState& state, const std::array<UIVertex, 4>& corners) {
    if (!(state == state_)) {
        Flush();
        state_ = state;
    }
    for (const int corner : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(corners[static_cast<std::size_t>(corner)]);
}

void UIQuadBatch::Flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, state_.texture ? state_.texture : white_);
    glUniform1i(coverage_, state_.coverage ? 1 : 0);
    glUniform2f(round_, state_.roundRadius, state_.aspect);
    glUniform1f(depth_, state_.depth);
    if (state_.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state_.clip->x, state_.clip->y, state_.clip->width, state_.clip->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // The vertex array does not record this binding, so it is made again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UIVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void UIQuadBatch::End() {
    Flush();
    glBindVertexArray(0);
    // A sampler left on unit 0 would override the settings of textures drawn later.
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Clearing the depth buffer obeys this mask too, so later passes need it back on.
    glDepthMask(GL_TRUE);
}

} // namespace engine
