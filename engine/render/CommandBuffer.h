#pragma once

#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// When a camera runs the command buffers attached to it.
enum class CameraEvent { BeforeForwardOpaque };

// Drawing steps a camera runs at one of its events, such as a camera feed drawn behind the scene.
// Several cameras may hold the same buffer.
class CommandBuffer {
  public:
    std::string name;

    // Draws the picture over the camera's whole viewport, ignoring and leaving the depth buffer.
    void Blit(std::shared_ptr<const Texture2D> source);
    void Clear() { blits_.clear(); }

    const std::vector<std::shared_ptr<const Texture2D>>& blits() const { return blits_; }

  private:
    std::vector<std::shared_ptr<const Texture2D>> blits_;
};

} // namespace engine
