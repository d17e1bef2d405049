#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace app {

// A room-shape preset toggle of the set-up wizard: switched on, it rebuilds the room box from its
// floor corners and height and sets the scene scale; it grows while on.
class ToggleSetSpaceType : public engine::Component {
  public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::RectTransform> _rect;
    // The preset's floor corners and height, scene units.
    engine::Vector3 v_1, v_2, v_3, v_4;
    float _high = 0;

    static constexpr engine::Vector2 kOnSize{276, 226};
    static constexpr engine::Vector2 kOffSize{241, 198};

    void ToggleValueChanged(bool on);

  protected:
    void Start() override;
};

} // namespace app
