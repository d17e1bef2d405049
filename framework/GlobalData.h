#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/debug/StatsOverlay.h"
#include "engine/net/HttpClient.h"
#include "framework/Config.h"
#include "framework/ServerEnum.h"
#include "framework/console/NuboConsole.h"
#include "framework/utils/NuboUtils.h"

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Nubo {

// The framework's root: one object "GlobalData" that lives for the whole run, parent of the
// framework's service objects. Also the single reader of the host's server map.
class GlobalData : public engine::Component {
  public:
    static constexpr const char* LOCAL_FILE_WRITE_KEY = "LocalFileGetState";

    // Time base of the server-time helpers, which any thread may call.
    static inline std::atomic<std::int64_t> serverTimeWhenStartUser = 0;
    static inline std::atomic<std::int32_t> localTimeWhenStartUser = 0;

    Config m_config;
    engine::Ref<engine::StatsOverlay> appDebugInfo;
    engine::Ref<NuboConsole> appConsole;

    // First-run install of the shipped packs: 0 not done, 2 a pack is being unpacked, 1 done.
    int bFilesOver = 0;
    // The running read of a pack from the package.
    std::optional<engine::net::HttpOperation> www;
    // The pack being installed.
    int currentIndex = 0;

    // The root; the first call creates it and runs the start-up. None once quitting has begun.
    static GlobalData* GetOne();
    // Set once the application has begun to quit; no framework object is created afterwards.
    static bool isApplicationQuit() { return engine::Application::isQuitting(); }

    template <class T> static T* CreateBindingGameObject(std::string name, engine::Transform* parent) {
        return Utils::NuboUtils::CreateBindingGameObject<T>(std::move(name), parent);
    }
    // A framework service object under the root, sharing its lifetime; none without a root.
    template <class T> static T* CreateChildOfRoot(std::string name) {
        GlobalData* root = GetOne();
        return root ? CreateBindingGameObject<T>(std::move(name), root->transform()) : nullptr;
    }

    // Calls func once after `delay` seconds of game time, on the routine host CoroutineManager;
    // nothing when the root is inactive. func's result is ignored.
    void delayToDoEverything(float delay, std::function<int()> func);

    // The five server entries in ServerEnum order; none without a host or a readable map.
    static std::optional<std::array<std::string, 5>> getServerAddress();
    // One entry; the empty text for an index outside the enum or without a map.
    static std::string getServerAdderss(int server);
    static std::string getServerAdderss(ServerEnum server) {
        return getServerAdderss(static_cast<int>(server));
    }
    static std::optional<std::string> getFileServerAddress();
    // The record key of usage records: a credential, never logged.
    static std::optional<std::string> getRecordKey();

  protected:
    void Start() override;

  private:
    void Init();

    // Unpacks the packs of the streaming-assets folder "SyncFiles" into the persistent data
    // folder, unless the local save says that was done. The done key is set only once every
    // pack went in; otherwise the next start installs again from the first pack.
    void WriteLocalFileWhenAppStart();
    engine::Routine AndroidSync(int index);
    engine::Routine IosSync();
    // Unpacks pack `index` on a background job once `placeCopy` has written its temporary copy.
    void StartPackJob(int index, std::function<void(const std::string& copy)> placeCopy,
                      int (GlobalData::*completion)(std::any));
    // Completions of a pack's job; an empty result is a pack that failed.
    int SyncPartNext(std::any result);
    int syncCallBack(std::any result);
    static void DeleteFile(const std::string& path);

    bool packFailed = false;

    static inline engine::Ref<GlobalData> s_one;
};

} // namespace Nubo
