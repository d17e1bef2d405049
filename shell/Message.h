/*
 * Declares a question dialog whose parts and callbacks belong to the opened instance, so that
 * several can be open at once.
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

// A two-button question with a title; its texts are shown as given.
class Message : public engine::Component {
  public:
    // Returns nothing: the caller hears of the answer through the two actions, and neither runs
    // when the dialog cannot be opened.
    static void Show(const std::string& title, const std::string& contont, engine::Transform* parent,
                     std::function<void()> action_cancle, std::function<void()> action_ok);

    std::function<void()> action_cancle;
    std::function<void()> action_ok;
    engine::Ref<engine::Button> Button_Cancle;
    engine::Ref<engine::Button> Button_Ok;
    engine::Ref<engine::Text> Text_Title;
    engine::Ref<engine::Text> Text_Contont;
};

} // namespace app
