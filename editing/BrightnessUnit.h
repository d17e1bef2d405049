#pragma once

#include <cstdint>

namespace app {

// A part of a placed product whose look follows the product's brightness percentage (29 leaves it
// unchanged). The model unit build implements it; room editing finds the parts on the product.
class BrightnessUnit {
  public:
    virtual void SetBrightness(std::int32_t scale) = 0;

  protected:
    ~BrightnessUnit() = default;
};

} // namespace app
