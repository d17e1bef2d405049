#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class Transform;
}

namespace app {

// Shows a log text; a press held longer than a second copies it into a field it can be selected
// and copied from.
class LogPanel : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
  public:
    static constexpr float kCopyPress = 1;

    static LogPanel* Show(const std::string& content, engine::Transform* parent);

    engine::Ref<engine::Button> closebutton;
    engine::Ref<engine::Button> closeinputbutton;
    engine::Ref<engine::Text> contentlabel;
    engine::Ref<engine::InputField> inputField;
    float starttime = 0;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};

} // namespace app
