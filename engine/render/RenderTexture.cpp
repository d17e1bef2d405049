#include "engine/render/RenderTexture.h"

#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <unordered_set>

namespace engine {
namespace {

// The textures that hold a framebuffer, so that the renderer can free them before its context goes.
std::unordered_set<RenderTexture*>& WithTargets() {
    static std::unordered_set<RenderTexture*> textures;
    return textures;
}

} // namespace

std::shared_ptr<RenderTexture> RenderTexture::active;

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), depth_(depth <= 0    ? 0
                                                                       : depth <= 16 ? 16
                                                                                     : 24),
      format_(format) {}

RenderTexture::~RenderTexture() {
    if (!target_) return;
    // A texture keeps its framebuffer only while the renderer that made it lives.
    Renderer::Current()->MakeContextCurrent();
    target_.reset();
    WithTargets().erase(this);
}

RenderTarget* RenderTexture::target() {
    if (target_) return target_.get();
    Renderer* renderer = Renderer::Current();
    if (!renderer || !renderer->active() || !renderer->MakeContextCurrent()) return nullptr;
    target_ = std::make_unique<RenderTarget>(
        width_, height_, format_ == RenderTextureFormat::RGB565 ? ColorFormat::RGB565 : ColorFormat::RGBA8,
        depth_);
    WithTargets().insert(this);
    return target_.get();
}

void RenderTexture::ReleaseTargets() {
    for (RenderTexture* texture : WithTargets())
        texture->target_.reset();
    WithTargets().clear();
    active.reset();
}

} // namespace engine
