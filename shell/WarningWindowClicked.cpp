/*
 * Raises the event before destroying the object, so that subscribers run while the backdrop still
 * exists.
 */
#include "shell/WarningWindowClicked.h"

#include "engine/core/SceneObject.h"

namespace app {

void WarningWindowClicked::OnPointerClick(const engine::PointerEventData&) {
    if (OnBackImageClicked.empty()) return;
    OnBackImageClicked.Raise();
    engine::Destroy(gameObject());
}

} // namespace app
