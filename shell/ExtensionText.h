#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace app {

// A label that shows the text of its language key each time it is shown.
class ExtensionText : public engine::Component {
  public:
    std::string key;
    engine::Ref<engine::Text> text;

  protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace app
