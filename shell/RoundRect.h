#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIMaterial.h"

#include <memory>

namespace app {

// Draws its image with rounded corners through the "Common/RoundMask" shader.
class RoundRect : public engine::Component {
  public:
    static constexpr const char* shaderName = "Common/RoundMask";

    std::shared_ptr<engine::UIMaterial> _material;
    engine::Ref<engine::Image> _image;
    float _RoundRadius = 0;
    float _Aspect = 0; // height / width

    // Gives the image a new material for its colour, its shape and the radius; again after a relayout.
    void SetRadius();

  protected:
    void Start() override;
};

} // namespace app
