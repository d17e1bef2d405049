#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class CommandBuffer;
}

namespace engine::ar {

// The session's camera picture drawn behind the scene by the camera on this object: while enabled,
// the camera holds the drawing before its opaque objects. Another camera may be handed the same
// drawing (GetCommandBuffers) to draw the picture without the scene.
class ARBackground : public Component {
  public:
    const std::shared_ptr<CommandBuffer>& commandBuffer() const { return buffer_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The picture the session shows this frame.
    void LateUpdate() override;

  private:
    std::shared_ptr<CommandBuffer> buffer_;
};

// The view of the tracker's feature points, shown while enabled. The scripted tracker reports no
// feature points, so only the enabled flag has a meaning here.
class ARPointCloud : public Component {};

} // namespace engine::ar
