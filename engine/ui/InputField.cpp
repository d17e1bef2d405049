/*
 * Text and limit changes all go through SetText, and every way an edit ends goes through
 * DeactivateInputField, so each of the two events is raised from one place.
 */
#include "engine/ui/InputField.h"

#include "engine/platform/Input.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(std::string text) {
    if (characterLimit_ > 0) text = std::string(FirstCharacters(text, characterLimit_));
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged.Raise(text_);
}

void InputField::SetCharacterLimit(std::size_t limit) {
    characterLimit_ = limit;
    // Passing the current text through SetText cuts it to the new limit: "hello" at limit 3
    // becomes "hel". onValueChanged stays silent when nothing had to be cut.
    SetText(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls DeactivateInputField returns at once
    // instead of raising onEndEdit again.
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    const EventSystem* events = EventSystem::current();
    if (Input::GetKeyDown(KeyCode::Return) || (events && events->currentSelectedGameObject() != gameObject()))
        DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

} // namespace engine
