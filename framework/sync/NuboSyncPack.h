#pragma once

#include "engine/core/Component.h"
#include "framework/sync/NuboSyncObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Nubo {

// What the caller asks of one pack: its folder name, the version to reach and the file list
// ("target,address" or "target,delete" items separated by ";").
struct NuboSyncPackData {
    std::string name;
    std::int32_t version = 0;
    std::string files;
};

// One pack of a sync, on its own object "NuboSyncObject": runs its NuboSyncObject on a
// background job and tells how that went.
class NuboSyncPack : public engine::Component {
  public:
    enum SyncState {
        S_None = 0,
        S_SyncStart = 1,
        S_SyncFile = 2,
        S_SyncNoNeed = 3,
        S_SyncFailed = 4,
        S_SyncSuccess = 5
    };

    // The pack folder of `name` in the persistent data folder; none once quitting.
    static NuboSyncPack* createInstance(const std::string& name, std::int32_t version, std::string files,
                                        NuboSyncObject::Downloader downloader = {});
    // Whether the pack's stored version is below `version`; a stored record that cannot be read
    // counts as below, so that the sync runs and reports it.
    static bool ifNeedUpdate(const std::string& name, std::int32_t version);

    void Sync();
    bool isSyncSuccess() const { return currentState() == S_SyncSuccess; }
    void removeInstance();
    SyncState currentState() const { return *state; }

    std::string localSavePath;
    std::shared_ptr<NuboSyncObject> syncInstance;

  protected:
    // The pack's status line, on the development editor only.
    void OnGUI() override;

  private:
    // Shared with the job's thread, which may outlive the pack.
    std::shared_ptr<std::atomic<SyncState>> state = std::make_shared<std::atomic<SyncState>>(S_None);
};

} // namespace Nubo
