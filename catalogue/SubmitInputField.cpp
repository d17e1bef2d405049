#include "catalogue/SubmitInputField.h"

#include "engine/platform/Input.h"

namespace app {

void SubmitInputField::Update() {
    InputField::Update();
    // Once per press: a viewer word stays in the box, and a held key would open it every frame.
    if (!OnEditorFinish || text().empty() || !engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    // A copy: the receiver may empty the box while it still reads the word.
    const std::string submitted = text();
    OnEditorFinish(submitted);
}

} // namespace app
