#pragma once

#include "catalogue/ProductBaseButton.h"
#include "engine/core/Ref.h"
#include "session/productCategory.h"

#include <optional>

namespace app {

// A category chip: a function's "all" chip or one of its category items.
class FuntctionItem : public ProductBaseButton {
  public:
    // The chip tapped last, in any block or page; none once that chip is gone.
    static engine::Ref<FuntctionItem>& Selected();

    std::optional<functionItem> g_functionItem;

    void Init(const functionItem& item);
    // Marks this chip as the chosen one and announces its category value.
    void OnClick();

  protected:
    void Awake() override;
};

} // namespace app
