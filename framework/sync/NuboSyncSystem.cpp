/*
 * Drives a list of pack syncs as a state machine stepped once per frame. Sync creates the packs up
 * front, and Update then polls the one at currentSyncIndex: it starts it, turns its counters into
 * overall progress, or removes it and moves on. objDatas and syncObjs run in parallel, so one
 * index serves both. Success and failure both end in Finish, which hands control back to the
 * caller.
 */
#include "framework/sync/NuboSyncSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "framework/storage/NuboFile.h"
#include "framework/utils/NuboUtils.h"

#include <utility>

namespace Nubo {

NuboSyncSystem* NuboSyncSystem::createInstance() {
    return Utils::NuboUtils::CreateBindingGameObject<NuboSyncSystem>("NuboSyncPack", nullptr);
}

void NuboSyncSystem::removeInstance() {
    engine::Destroy(gameObject());
}

void NuboSyncSystem::Sync(std::vector<NuboSyncPackData> descriptors, std::function<void()> completion) {
    objDatas = std::move(descriptors);
    overBack = std::move(completion);
    if (objDatas.empty()) {
        engine::Debug::Log("~~~~~SyncSyncSyncSync~~~~~~~");
        Finish();
        return;
    }
    syncObjs.clear();
    totalSyncCount = 0;
    for (const NuboSyncPackData& data : objDatas) {
        NuboSyncPack* pack = NuboSyncPack::createInstance(data.name, data.version, data.files, downloader);
        // A pack that could not be created still takes its slot, which keeps the indices of
        // syncObjs and objDatas aligned.
        syncObjs.emplace_back(pack);
        if (pack) totalSyncCount += pack->syncInstance->totalSyncCount;
    }
    syncSuccess = false;
    totalSyncIndexCount = static_cast<std::int32_t>(syncObjs.size());
    currentSyncIndex = currentSyncCount = lastSyncCount = 0;
    currentSyncProgress = 0;
}

bool NuboSyncSystem::ifNeedUpdate(const std::vector<NuboSyncPackData>& descriptors) {
    for (const NuboSyncPackData& data : descriptors)
        if (NuboSyncPack::ifNeedUpdate(data.name, data.version)) return true;
    return false;
}

const NuboSyncPackData* NuboSyncSystem::curSyncPackData() const {
    // The index equals the list size once the last pack has succeeded, so the result is null from
    // then on.
    return currentSyncIndex < static_cast<std::int32_t>(objDatas.size()) ? &objDatas[currentSyncIndex]
                                                                         : nullptr;
}

NuboSyncPack* NuboSyncSystem::curSyncPack() const {
    return currentSyncIndex < static_cast<std::int32_t>(syncObjs.size()) ? syncObjs[currentSyncIndex].get()
                                                                         : nullptr;
}

void NuboSyncSystem::BeginSyncOne() {
    if (const NuboSyncPackData* data = curSyncPackData()) engine::Debug::Log(data->name);
    if (NuboSyncPack* pack = curSyncPack()) pack->Sync();
}

void NuboSyncSystem::Finish() {
    // overBack is emptied before the call, so a second Finish does nothing and a completion that
    // calls Sync again can store a new one without losing it.
    if (auto completion = std::exchange(overBack, nullptr)) completion();
}

void NuboSyncSystem::Update() {
    if (syncSuccess || currentSyncIndex >= static_cast<std::int32_t>(syncObjs.size())) return;
    NuboSyncPack* pack = syncObjs[currentSyncIndex].get();
    if (!pack) return; // a failed pack stops the sync where it is
    switch (pack->currentState()) {
    case NuboSyncPack::S_None:
        // Starting moves the pack out of S_None within this call, so the next frame polls it
        // instead of starting it again.
        BeginSyncOne();
        break;
    case NuboSyncPack::S_SyncNoNeed:
    case NuboSyncPack::S_SyncSuccess:
        // A pack that needed no update adds its full item count too, otherwise the overall
        // progress could not reach the total. The count is read before the pack is removed.
        lastSyncCount += pack->syncInstance->totalSyncCount;
        currentSyncCount = lastSyncCount;
        pack->removeInstance();
        syncObjs[currentSyncIndex] = nullptr;
        // While packs remain, the next one is still in S_None and starts in the next frame. Finish
        // comes last because the completion may start a new sync that resets these fields.
        if (++currentSyncIndex == totalSyncIndexCount) {
            syncSuccess = true;
            currentSyncProgress = 1;
            Finish();
        }
        break;
    case NuboSyncPack::S_SyncFailed:
        engine::Debug::LogError("NuboSyncSystem: the pack " + objDatas[currentSyncIndex].name +
                                " failed: " + pack->syncInstance->syncMessage());
        pack->removeInstance();
        // The index stays on the failed pack, and the emptied slot makes later updates return
        // early, so the packs after it do not start.
        syncObjs[currentSyncIndex] = nullptr;
        Finish();
        break;
    default: {
        currentSyncCount = lastSyncCount + pack->syncInstance->curSyncCount;
        // Loaded once, so the zero test and the division use the same value even if another thread
        // changes the counter in between.
        const auto toDown = pack->syncInstance->curFileBytesToDown.load();
        const float fraction = toDown != 0 ? static_cast<float>(pack->syncInstance->curBytesDown.load()) /
                                                 static_cast<float>(toDown)
                                           : 0;
        // The file in progress counts as a fraction of one item: with 10 items in total, 4 from
        // finished packs, 2 done in this pack and 50 of 200 bytes loaded, the progress is (0.25 +
        // 6) / 10 = 0.625.
        currentSyncProgress = totalSyncCount != 0 ? (fraction + static_cast<float>(currentSyncCount)) /
                                                        static_cast<float>(totalSyncCount)
                                                  : 0;
        break;
    }
    }
}

void NuboSyncSystem::OnDestroy() {
    // Skipped when the object is destroyed while the application goes on running, as after
    // removeInstance.
    if (engine::Application::isQuitting()) NuboFile::CleanEncryptTempFiles();
}

} // namespace Nubo
