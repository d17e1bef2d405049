#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <cstddef>
#include <string>

namespace engine {

// An editable text. A click starts editing; Return, or selecting something else, ends it.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    // Raised with the new text whenever it changes.
    Event<const std::string&> onValueChanged;
    // Raised with the text when editing ends.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit characters.
    void SetText(std::string text);

    // 0: no limit. A lower limit cuts the text at once.
    std::size_t characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(std::size_t limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    std::string text_;
    std::size_t characterLimit_ = 0;
    bool focused_ = false;
};

} // namespace engine
