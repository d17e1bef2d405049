#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

#include <memory>

namespace engine {

// A view of the scene. It draws to the screen unless it has a target texture.
class Camera : public Component {
  public:
    std::shared_ptr<RenderTexture> targetTexture;

    // The first active and enabled camera on an object tagged "MainCamera"; none without one.
    static Camera* main();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
