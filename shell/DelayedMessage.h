#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class Transform;
}

namespace app {

// A toast showing the text of a language key for a while.
class DelayedMessage : public engine::Component {
  public:
    static void ShowMessage(engine::Transform* parent, const std::string& contont, float delaytime);

    engine::Ref<engine::Text> text;
};

} // namespace app
