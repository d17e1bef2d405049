#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace app {

// A constant outline on its object, on while the component is enabled when OnAtbegin is set. The
// scene may attach it to anything with renderers.
class HighlightingToggle : public engine::Component {
  public:
    engine::Color _Color = engine::Color::green();
    bool OnAtbegin = true;

    // On in _Color, on in the colour given, off.
    void TrunOn();
    void TrunOn(engine::Color color);
    void TrunOff();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace app
