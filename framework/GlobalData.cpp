#include "framework/GlobalData.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HostActivity.h"
#include "engine/platform/Platform.h"
#include "framework/threading/CoroutineManager.h"
#include "framework/threading/MainThreadEventPoster.h"

#include <nlohmann/json.hpp>

namespace Nubo {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 5> kServerKeys{"Tarnwell", "Olvey", "Velmo", "File", "Durrak"};

// Asks the host for its server map; none without a host or when the answer is not a JSON object.
std::optional<Json> ReadServerMap() {
    if (!engine::host::Current()) {
        engine::Debug::Log("the host object is missing: no server map");
        return std::nullopt;
    }
    const std::optional<std::string> text =
        engine::host::CallHost([](engine::host::HostActivity& host) { return host.GetServerAddress(); });
    Json map = Json::parse(text.value_or(""), nullptr, false);
    if (!map.is_object()) {
        engine::Debug::LogWarning("data From Android : (not a JSON object)");
        return std::nullopt;
    }
    Json logged = map;
    logged.erase("Key");
    engine::Debug::Log("data From Android :" + logged.dump());
    return map;
}

engine::Routine CallAfter(float delay, std::function<int()> func) {
    co_await engine::Seconds{delay};
    func();
}

// A map entry as text: a missing key or a null value gives the empty text.
std::string Entry(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

} // namespace

GlobalData* GlobalData::GetOne() {
    if (s_one)
        return s_one.get();
    GlobalData* root = CreateBindingGameObject<GlobalData>("GlobalData", nullptr);
    if (!root)
        return nullptr;
    s_one = root;
    root->Init();
    return root;
}

void GlobalData::Init() {
    // The file ciphers work in memory, so there is no temporary folder to set.
    if (std::optional<Config> config = Config::loadConfigFromLocal())
        m_config = std::move(*config);
    else
        engine::Debug::LogWarning("the config asset is missing or unreadable: using the default configuration");
    m_config.RefreshLocalFilePath();
    m_config.RefreshGameVersion();

    appDebugInfo = gameObject()->AddComponent<engine::StatsOverlay>();
    appDebugInfo->visible = m_config.showDebugInfo;
    appDebugInfo->SetLine("GameVersion", m_config.gameVersion);

    MainThreadEventPoster::Create();
}

void GlobalData::Start() {
    if (engine::Platform::Current() == engine::PlatformId::IPhonePlayer)
        engine::Application::targetFrameRate = 60;
    engine::DontDestroyOnLoad(gameObject());
}

void GlobalData::delayToDoEverything(float delay, std::function<int()> func) {
    if (!gameObject()->activeInHierarchy())
        return;
    if (CoroutineManager* host = CoroutineManager::Instance())
        host->EnqCoroutine(CallAfter(delay, std::move(func)));
}

std::optional<std::array<std::string, 5>> GlobalData::getServerAddress() {
    const std::optional<Json> map = ReadServerMap();
    if (!map)
        return std::nullopt;
    std::array<std::string, 5> entries;
    for (std::size_t i = 0; i < kServerKeys.size(); ++i)
        entries[i] = Entry(*map, kServerKeys[i]);
    return entries;
}

std::string GlobalData::getServerAdderss(int server) {
    if (server < 0 || server >= static_cast<int>(kServerKeys.size()))
        return "";
    const auto entries = getServerAddress();
    return entries ? (*entries)[static_cast<std::size_t>(server)] : "";
}

std::optional<std::string> GlobalData::getFileServerAddress() {
    const std::optional<Json> map = ReadServerMap();
    if (!map)
        return std::nullopt;
    std::string file = Entry(*map, "File");
    engine::Debug::Log("File :" + file);
    return file;
}

std::optional<std::string> GlobalData::getRecordKey() {
    const std::optional<Json> map = ReadServerMap();
    if (!map)
        return std::nullopt;
    return Entry(*map, "Key");
}

} // namespace Nubo
