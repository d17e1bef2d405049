/*
 * Wraps a GL framebuffer that draws into a texture, with a depth buffer if asked for. The
 * constructor allocates and attaches everything, Bind directs drawing to it, and ReadPixels copies
 * the result back to memory. All three leave this framebuffer bound, so callers that draw
 * elsewhere must bind their own target afterwards.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Debug.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <string>
#include <vector>

namespace engine {

RenderTarget::RenderTarget(int width, int height, ColorFormat color, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    if (color == ColorFormat::RGB565)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, width_, height_, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps: without
    // this it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // 1 to 16 bits get a 16-bit buffer, anything above gets 24.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    // Only logged: the object still exists, with its size and GL names.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("a render target of " + std::to_string(width_) + "x" + std::to_string(height_) +
                        " is incomplete; it draws nothing");
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colorTexture_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport is context state, not part of the framebuffer, so it has to be set with each
    // bind.
    glViewport(0, 0, width_, height_);
}

Texture2D RenderTarget::ReadPixels() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width_) * height_ * 4);
    // Rows follow each other without padding, to match the buffer: 3 x 2 pixels take exactly 24
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    Texture2D picture(width_, height_);
    picture.LoadRawTextureData(bytes);
    return picture;
}

} // namespace engine
