#include "catalogue/SubmitInputField.h"

#include "engine/platform/Input.h"

namespace app {

void SubmitInputField::Update() {
    InputField::Update();
    if (!OnEditorFinish || text().empty() || !engine::Input::GetKey(engine::KeyCode::Return)) return;
    // A copy: the receiver may empty the box while it still reads the word.
    const std::string submitted = text();
    OnEditorFinish(submitted);
}

} // namespace app
