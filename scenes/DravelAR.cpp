/*
 * Prepares the AR scene: Awake resets the scene's screen factors and announces the visit to the
 * session's listeners, then Start loads the category tree and wires the return button to the iOS
 * host.
 */
#include "scenes/DravelAR.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "session/Bridging.h"
#include "session/DataManager.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/SceneDataController.h"

namespace app {

void DravelAR::Awake() {
    SceneDataController* scene = SceneDataController::Instance();
    scene->screen_Change_width = 1;
    scene->screen_Change_height = 1;
    DataManager* hub = DataManager::Instance();
    if (!hub) return;
    if (!hub->OnDesignVisit.empty()) hub->OnDesignVisit.Raise();
    engine::Debug::Log(hub->ProductItemData_AR.id.empty()
                           ? "AR: no product preselected"
                           : "AR: preselected product " + hub->ProductItemData_AR.id);
}

void DravelAR::Start() {
    // The catalogue waits for the category tree of this scene before it builds its filters.
    ProductPanelData::Instance().isInitFinish = false;
    // The flag is lowered before this call because the callback raises it: should the callback run
    // before InitChoiceItem returns, the opposite order would wipe out its result.
    ProductCategoryManager::Instance().InitChoiceItem(
        [] { ProductPanelData::Instance().isInitFinish = true; });
    engine::SceneObject* leave = gameObject()->Find("Button_Return");
    auto* button = leave ? leave->GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick.Add([] { Bridging::CallIosMethod("ExitTolka", "success"); });
}

} // namespace app
