#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/sync/NuboSyncPack.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Nubo {

// Brings content packs up to their versions, one pack after the other, on its own object
// "NuboSyncPack", and tells the overall progress. Main thread only.
class NuboSyncSystem : public engine::Component {
  public:
    static NuboSyncSystem* createInstance();
    void removeInstance();

    // Syncs the packs in order and calls the completion once: after the last pack, after a pack
    // failed (isSyncOK false, the reason logged) or at once for an empty list (isSyncOK false).
    void Sync(std::vector<NuboSyncPackData> descriptors, std::function<void()> completion);
    static bool ifNeedUpdate(const std::vector<NuboSyncPackData>& descriptors);

    bool isSyncOK() const { return syncSuccess; }
    const NuboSyncPackData* curSyncPackData() const;
    NuboSyncPack* curSyncPack() const;
    void BeginSyncOne();

    // How the packs' files are fetched; NuboFile::DownloadFile when empty.
    NuboSyncObject::Downloader downloader;

    std::int32_t totalSyncCount = 0;
    std::int32_t currentSyncCount = 0;
    std::int32_t lastSyncCount = 0;
    float currentSyncProgress = 0;
    std::int32_t totalSyncIndexCount = 0;
    std::int32_t currentSyncIndex = 0;
    bool syncSuccess = false;
    std::vector<NuboSyncPackData> objDatas;
    std::vector<engine::Ref<NuboSyncPack>> syncObjs;
    std::function<void()> overBack;

  protected:
    void Update() override;
    // At the application's end the ciphers' leftovers go.
    void OnDestroy() override;

  private:
    void Finish();
};

} // namespace Nubo
