#include "editing/ZheDang.h"

#include "engine/platform/Pointer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

#include <vector>

namespace app {

void ZheDang::Awake() {
    s_instance = this;
    // The canvas's raycaster, made here when the scene gave none.
    if (!GetComponent<engine::GraphicRaycaster>()) gameObject()->AddComponent<engine::GraphicRaycaster>();
}

bool ZheDang::CheckGuiRaycastObjects() const {
    const auto* raycaster = GetComponent<engine::GraphicRaycaster>();
    if (!raycaster) return false;
    engine::PointerEventData data;
    data.position = data.pressPosition = engine::Pointer::position();
    std::vector<engine::RaycastResult> hits;
    raycaster->Raycast(data, hits);
    return !hits.empty();
}

} // namespace app
