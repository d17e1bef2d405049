/*
 * Steps an index through a list of sprites with the arrow keys and puts the chosen one on the
 * image.
 */
#include "devtests/Test.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"

namespace app {

void Test::Start() {
    texture = GetComponent<engine::Image>();
    index = 0;
    Show();
}

void Test::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) {
        ++index;
        Show();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) {
        // With five pictures, 0 steps back to 4. An empty list gives -1, which Show never uses.
        if (--index < 0) index = static_cast<int>(sprites.size()) - 1;
        Show();
    }
}

void Test::Show() {
    // No pictures: nothing to show, and no position to wrap to.
    if (sprites.empty() || !texture) return;
    // Right steps let index grow past the end; with five pictures, 7 shows number 2.
    texture->sprite = sprites[static_cast<std::size_t>(index) % sprites.size()];
}

} // namespace app
