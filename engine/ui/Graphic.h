#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UIMaterial.h"

#include <memory>

namespace engine {

class RectTransform;

// Base of everything drawn on a canvas. Only graphics with raycastTarget set are hit by pointers.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Drawn with the UI's default shader when none is set.
    std::shared_ptr<UIMaterial> material;

    RectTransform& rectTransform() const;

  protected:
    Graphic() = default;
    void Awake() override;
};

} // namespace engine
