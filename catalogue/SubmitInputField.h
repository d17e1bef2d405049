#pragma once

#include "engine/ui/InputField.h"

#include <functional>
#include <string>

namespace app {

// A text box that hands its text on when the user submits it. This host has no on-screen keyboard,
// so a submit is a press of Return while the box holds text.
class SubmitInputField : public engine::InputField {
  public:
    std::function<void(const std::string&)> OnEditorFinish;

  protected:
    void Update() override;
};

} // namespace app
