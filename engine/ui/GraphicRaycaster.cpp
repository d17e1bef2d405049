/*
 * Hands the pointer position to the event system's raycast for one canvas and appends the hits in
 * their order, keeping what the list already held.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) const {
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled()) return;
    for (SceneObject* element : EventSystem::RaycastAll(*canvas, eventData.position))
        resultAppendList.push_back({element});
}

} // namespace engine
