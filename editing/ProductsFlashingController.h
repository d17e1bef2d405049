#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace app {

// A flashing outline on its object, switched on by the key L and off by the key K. The scene may
// attach it.
class ProductsFlashingController : public engine::Component {
  public:
    engine::Color flashingStartColor = engine::Color::blue();
    engine::Color flashingEndColor = engine::Color::cyan();
    // Flashes per second.
    float flashingFrequency = 2;

    void FlashOn();
    void FlashOff();

  protected:
    void Awake() override;
    void Update() override;
};

} // namespace app
