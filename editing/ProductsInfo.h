#pragma once

#include "engine/core/Component.h"
#include "session/ProductItemData.h"

#include <memory>

namespace app {

// On the root of every placed product: its record. The product's object is named by the record's uid.
class ProductsInfo : public engine::Component {
  public:
    std::shared_ptr<ProductItemData> productItemData;
    // The model could not be built: the product goes when it is deselected.
    bool badModel = false;

  protected:
    void OnDestroy() override;
};

} // namespace app
