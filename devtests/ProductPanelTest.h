#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "session/ProductPanelData.h"

#include <string>

namespace app {

// Key W reloads the category tree and then opens the catalogue panel, logging filter changes until
// the panel takes them; key H puts test into text.
class ProductPanelTest : public engine::Component {
  public:
    // Scene-set.
    std::string test;
    engine::Ref<engine::Text> text;

    void OnValueChange(CategoryType type, const std::string& value);

  protected:
    void Update() override;
};

} // namespace app
