#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace app {

// Asks for a design name and a room type; remembers both for the next dialog.
class MessageInput : public engine::Component {
  public:
    using OkAction = std::function<void(const std::string& name, const std::string& option)>;
    using ChangeAction = std::function<void(const std::string& text)>;

    // title, canclecontont and okcontont are language keys; contont is the initial name.
    static MessageInput* Show(const std::string& title, const std::string& contont,
                              const std::string& canclecontont, const std::string& okcontont,
                              engine::Transform* parent, std::function<void()> action_cancle,
                              OkAction action_ok, ChangeAction inputFieldonValueChanged);

    // The name and option index left in the last dialog of this run.
    static std::string& saveName();
    static int& index_dropdown();

    std::function<void()> action_cancle;
    OkAction action_ok;
    ChangeAction action_inputFieldonValueChanged;
    engine::Ref<engine::Button> Button_Cancle;
    engine::Ref<engine::Button> Button_Close;
    engine::Ref<engine::Button> Button_GoOn;
    engine::Ref<engine::Text> Text_Title;
    engine::Ref<engine::InputField> Text_Contont;
    engine::Ref<engine::Dropdown> dropdown;

  private:
    std::string Name() const;
    void Remember() const;
    void Cancel();
    void Confirm();
};

} // namespace app
