#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace engine {

class SceneObject;

// One UI element a raycast found; the pointer is good for the call that made it.
struct RaycastResult {
    SceneObject* gameObject = nullptr;
};

// Finds the UI elements of its object's canvas under a pointer, the way the event system hits them.
class GraphicRaycaster : public Component {
  public:
    // Appends the elements with a raycast target under eventData.position, topmost first; nothing
    // while the raycaster is disabled or its object has no canvas.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const;
};

} // namespace engine
