#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <functional>

namespace engine {
class Transform;
}

namespace app {

class WarningWindowClicked;

// A tip with one close button, on a tap-catching backdrop that closes it too. Closed by its
// button it leaves the backdrop for its owner to remove.
class MessageOnlyClose : public engine::Component {
  public:
    static MessageOnlyClose* Show(engine::Transform* parent, std::function<void()> action_Close);

    std::function<void()> action_Close;
    engine::Ref<engine::Button> button_Close;

  protected:
    void OnDestroy() override;

  private:
    engine::Ref<WarningWindowClicked> backdrop_;
    engine::Event<>::Id subscription_ = 0;
};

} // namespace app
