#include "editing/ZheDang.h"

#include "engine/platform/Pointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "shell/UIRoot.h"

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
    if (!hits.empty()) return true;
    // The UI root's menus, panels and dialogs lie over the scene's canvas.
    const UIRoot* root = UIRoot::Instance();
    const auto* over = root ? root->GetComponent<engine::Canvas>() : nullptr;
    return over && !engine::EventSystem::RaycastAll(*over, data.position).empty();
}

} // namespace app
