#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <memory>

namespace app {

// A full-screen twirl over what the camera on its object renders, through its material.
class TwirlScripts : public engine::Component {
  public:
    // Fractions of the picture.
    engine::Vector2 radius{0.3f, 0.3f};
    engine::Vector2 center{0.5f, 0.5f};
    // Scene-set: degrees of the turn at the centre, and the effect's material.
    float angle = 0;
    std::shared_ptr<engine::Material> material;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnRenderImage();

    engine::Ref<engine::Camera> camera_;
    engine::Event<>::Id hook_ = 0;
};

} // namespace app
