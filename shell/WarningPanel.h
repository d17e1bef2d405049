#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace app {

// A notice with a finished text that a tap closes, and only when it was given an action.
class WarningPanel : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
  public:
    static WarningPanel* Show(const std::string& contont, engine::Transform* parent,
                              std::function<void()> action);

    engine::Ref<engine::Text> Text_Contont;
    std::function<void()> _callback;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};

} // namespace app
