#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace app {

// A label whose size another element follows.
class MText : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> widthChangeEffectObject;
    engine::Ref<engine::Text> text;

    // Gives widthChangeEffectObject the size of the label's rectangle.
    void SetEffectObjectSize();

  protected:
    void Start() override;
};

} // namespace app
