#pragma once

#include "catalogue/ProductBaseButton.h"
#include "session/productCategory.h"

#include <optional>

namespace app {

// A lifestyle chip: one entry, or the "all" chip of a group. Without an entry (the all-lifestyles
// chip, whose tap the lifestyle area answers) a tap does nothing.
class LiefStyleItem : public ProductBaseButton {
  public:
    std::optional<lifeStyleItem> g_lifeStyleItem;

    // Marked when the entry is the filter's lifestyle, by key and parent key: display names
    // repeat across groups.
    void Init(const lifeStyleItem& e);
    void OnClick();

  protected:
    void Awake() override;
};

} // namespace app
