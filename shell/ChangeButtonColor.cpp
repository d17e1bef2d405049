/*
 * Polls the UI selection in each update and tints the child picture white while this object is
 * selected, grey otherwise; with no event system it counts as unselected.
 */
#include "shell/ChangeButtonColor.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace app {

void ChangeButtonColor::Update() {
    engine::SceneObject* child = gameObject()->Find("Image");
    auto* image = child ? child->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    const engine::EventSystem* events = engine::EventSystem::current();
    const bool selected = events && events->currentSelectedGameObject() == gameObject();
    image->color = selected ? engine::Color::white() : engine::Color(0.47f, 0.47f, 0.47f, 1);
}

} // namespace app
