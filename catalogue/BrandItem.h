#pragma once

#include "catalogue/ProductBaseButton.h"
#include "session/productCategory.h"

namespace app {

// A brand chip, or the all-brands chip for the brand without key.
class BrandItem : public ProductBaseButton {
  public:
    brand g_brand;

    void Init(const brand& b);
    void OnClick();

  protected:
    void Awake() override;
};

} // namespace app
