/*
 * Carries out the host calls by method name, and for a leave clears what the session left in the
 * shared singletons before asking the host to finish.
 */
#include "session/Bridging.h"

#include "engine/core/Debug.h"
#include "engine/host/HostActivity.h"
#include "session/DataManager.h"
#include "session/ProductPanelData.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"

namespace app {
namespace {

void ResetSessionState() {
    // Each singleton may be absent and is then skipped.
    if (SceneDataController* scene = SceneDataController::Instance()) {
        scene->scale = 1;
        scene->pointers.clear();
    }
    if (DataManager* hub = DataManager::Instance()) {
        // The design callbacks are emptied so that none set in this session can fire in a later
        // one.
        hub->OnDesignFinsh = {};
        hub->OnDesignSave = {};
        hub->OnDesignVisit = {};
        hub->val.reset();
    }
    ResourceManager::saveName().clear();
    ResourceManager::index_dropdown() = 0;
    ProductPanelData::Instance().CleanWhenExit();
}

} // namespace

std::string Bridging::CallIosMethod(const std::string& method, const std::string& data) {
    engine::Debug::Log("------------CallIosMethod-------------" + method + "  " + data);
    if (method == "ExitTolka") {
        ResetSessionState();
        engine::host::CallHost([](engine::host::HostActivity& host) { host.Finish(); });
    } else if (method == "SavePhoto") {
        engine::host::CallHost([&](engine::host::HostActivity& host) { host.showAlbumPhoto(data); });
    }
    return "OK";
}

} // namespace app
