/*
 * Declares a question dialog that keeps its own callbacks and parts, so that several can be open
 * without mixing up their answers.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace app {

// A two-button question without a title; its texts are language keys.
class MessageNoTitle : public engine::Component {
  public:
    // Returns the opened dialog, or null when it could not be opened; the caller must check before
    // using it.
    static MessageNoTitle* Show(const std::string& contont, const std::string& canclecontont,
                                const std::string& okcontont, engine::Transform* parent,
                                std::function<void()> action_cancle, std::function<void()> action_ok);

    std::function<void()> action_cancle;
    std::function<void()> action_ok;
    engine::Ref<engine::Button> Button_Cancle;
    engine::Ref<engine::Button> Button_GoOn;
    engine::Ref<engine::Text> Text_Contont;
};

} // namespace app
