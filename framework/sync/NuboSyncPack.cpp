/*
 * Runs a pack's sync on a background job and reports it through a shared atomic state.
 * createInstance must come first, since it sets the pack's folder and builds the sync object that
 * Sync hands to the job. The job marks the file stage, and its completion on the main thread turns
 * the run's return code into the final state that pollers read.
 */
#include "framework/sync/NuboSyncPack.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/platform/Paths.h"
#include "framework/threading/NuboThread.h"
#include "framework/utils/NuboSys.h"
#include "framework/utils/NuboUtils.h"

#include <exception>

namespace Nubo {
namespace {

std::string PackFolder(const std::string& name) {
    return engine::Paths::PersistentDataPath() + "/" + name + "/";
}

} // namespace

NuboSyncPack* NuboSyncPack::createInstance(const std::string& name, std::int32_t version, std::string files,
                                           NuboSyncObject::Downloader downloader) {
    auto* pack = Utils::NuboUtils::CreateBindingGameObject<NuboSyncPack>("NuboSyncObject", nullptr);
    if (!pack) return nullptr;
    pack->localSavePath = PackFolder(name);
    pack->syncInstance = NuboSyncObject::Create(pack->localSavePath, version, std::move(files),
                                                engine::Paths::PersistentDataPath(), std::move(downloader));
    return pack;
}

bool NuboSyncPack::ifNeedUpdate(const std::string& name, std::int32_t version) {
    try {
        return NuboSyncObject::ifNeedUpdate(PackFolder(name), version);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("NuboSyncPack: ") + e.what());
        return true;
    }
}

// The start state is set before the job exists, so a poller that starts packs in S_None sees this
// one as begun at once and does not start it twice.
void NuboSyncPack::Sync() {
    *state = S_SyncStart;
    // The lambdas copy the two shared pointers and do not capture this, so the work can go on
    // after the pack is destroyed.
    NuboThread::Create(
        [state = state, instance = syncInstance](std::any) -> std::any {
            *state = S_SyncFile;
            return instance->Sync();
        },
        {},
        [state = state](std::any result) {
            const int* code = std::any_cast<int>(&result);
            if (!code) return 0;
            if (*code == -1)
                *state = S_SyncFailed;
            else if (*code == 1)
                *state = S_SyncNoNeed;
            else if (*code == 0)
                *state = S_SyncSuccess;
            return 0;
        });
}

void NuboSyncPack::OnGUI() {
    // syncInstance is empty until createInstance has assigned it.
    if (NuboSys::GetSysType() != SysType::TolkaEditor || !syncInstance) return;
    engine::GUI::Label(engine::Rect(10, 10, static_cast<float>(engine::Screen::width()) - 20, 30),
                       syncInstance->syncMessage());
}

void NuboSyncPack::removeInstance() {
    engine::Destroy(gameObject());
}

} // namespace Nubo
