/*
 * Creates the framework's root object, installs the shipped files on the first run and reads
 * server entries from the host. GetOne runs Init, which loads the configuration before the install
 * and the debug displays that depend on it. On Android and iOS the install alternates between
 * routines and background jobs, whose completions either go on to the next pack or finish;
 * packFailed carries a failure through to the end. The server getters share one reader and ask the
 * host again on every call.
 */
#include "framework/GlobalData.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HostActivity.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "framework/storage/NuboFile.h"
#include "framework/storage/NuboLocalSave.h"
#include "framework/storage/ZipManager.h"
#include "framework/threading/CoroutineManager.h"
#include "framework/threading/MainThreadEventPoster.h"
#include "framework/threading/NuboThread.h"
#include "framework/utils/JsonReader.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>

namespace Nubo {
namespace {

using Json = nlohmann::ordered_json;

// The order must match ServerEnum, whose values index this array.
constexpr std::array<const char*, 5> kServerKeys{"Tarnwell", "Olvey", "Velmo", "File", "Durrak"};

// Asks the host for its server map; none without a host or when the answer is not a JSON object.
std::optional<Json> ReadServerMap() {
    if (!engine::host::Current()) {
        engine::Debug::Log("the host object is missing: no server map");
        return std::nullopt;
    }
    const std::optional<std::string> text =
        engine::host::CallHost([](engine::host::HostActivity& host) { return host.GetServerAddress(); });
    Json map = JsonReader::Parse<Json>(text.value_or(""));
    if (!map.is_object()) {
        engine::Debug::LogWarning("data From Android : (not a JSON object)");
        return std::nullopt;
    }
    // Only a copy loses "Key", a credential kept out of the log; getRecordKey still finds it in
    // the returned map.
    Json logged = map;
    logged.erase("Key");
    engine::Debug::Log("data From Android :" + logged.dump());
    return map;
}

// The parameters are taken by value because the routine's frame must keep them across the wait.
engine::Routine CallAfter(float delay, std::function<int()> func) {
    co_await engine::Seconds{delay};
    func();
}

// A map entry as text: a missing key or a null value gives the empty text.
std::string Entry(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) return "";
    // Text is taken without the quotes that dump would add; another value keeps its JSON form, so
    // the number 8080 becomes "8080".
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Pack 0 is "pack.zip", then pack1.zip, pack2.zip, ...
std::string PackName(int index) {
    return index == 0 ? "pack.zip" : "pack" + std::to_string(index) + ".zip";
}

std::string PackSource(int index) {
    return engine::Paths::StreamingAssetsPath() + "/SyncFiles/" + PackName(index);
}

std::string PackCopy(int index) {
    return engine::Paths::PersistentDataPath() + "/" + PackName(index);
}

} // namespace

GlobalData* GlobalData::GetOne() {
    if (s_one) return s_one.get();
    GlobalData* root = CreateBindingGameObject<GlobalData>("GlobalData", nullptr);
    if (!root) return nullptr;
    // Set before Init, so that a call to GetOne made during start-up finds this root and does not
    // create a second one.
    s_one = root;
    root->Init();
    return root;
}

void GlobalData::Init() {
    NuboFile::encryptLocalPath = engine::Paths::PersistentDataPath() + "/encrypt";
    // The whole record is replaced here, so the derived paths and version have to be refreshed
    // after it.
    if (std::optional<Config> config = Config::loadConfigFromLocal())
        m_config = std::move(*config);
    else
        engine::Debug::LogWarning(
            "the config asset is missing or unreadable: using the default configuration");
    m_config.RefreshLocalFilePath();
    WriteLocalFileWhenAppStart();
    // Has to come before the overlay takes its GameVersion line.
    m_config.RefreshGameVersion();

    appDebugInfo = gameObject()->AddComponent<engine::StatsOverlay>();
    appDebugInfo->visible = m_config.showDebugInfo;
    appDebugInfo->SetLine("GameVersion", m_config.gameVersion);

    appConsole = gameObject()->AddComponent<NuboConsole>();
    appConsole->show = m_config.showConsole;

    MainThreadEventPoster::Create();
}

void GlobalData::Start() {
    if (engine::Platform::Current() == engine::PlatformId::IPhonePlayer)
        engine::Application::targetFrameRate = 60;
    engine::DontDestroyOnLoad(gameObject());
}

void GlobalData::WriteLocalFileWhenAppStart() {
    const bool done = NuboLocalSave::Instance().getBool(LOCAL_FILE_WRITE_KEY);
    // Starts as 1 or 0 from the saved key; StartPackJob later raises it to 2 while a pack is in
    // work.
    bFilesOver = done ? 1 : 0;
    if (done) return;
    switch (engine::Platform::Current()) {
    case engine::PlatformId::IPhonePlayer:
        StartRoutine(IosSync());
        return;
    case engine::PlatformId::Android:
        StartRoutine(AndroidSync(0));
        return;
    default:
        // The shipped files are copied as they are.
        try {
            NuboFile::MergeFolder(engine::Paths::StreamingAssetsPath() + "/SyncFiles/",
                                  engine::Paths::PersistentDataPath() + "/");
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("copying the shipped files failed: ") + e.what());
            // Recorded before the call below, which then leaves the done key unset.
            packFailed = true;
        }
        // The 0 only makes the result non-empty, which the completion reads as no new failure.
        syncCallBack(0);
    }
}

// The number of packs is not known beforehand, so indices are tried until a read fails. With
// pack.zip and pack1.zip shipped, the read of pack2.zip ends the chain.
engine::Routine GlobalData::AndroidSync(int index) {
    // SyncPartNext takes the next index from here.
    currentIndex = index;
    engine::net::HttpRequest read;
    read.url = "file://" + PackSource(index);
    www = engine::net::HttpClient::Send(std::move(read));
    co_await *www;
    if (!www->response().Failure().empty()) { // no pack of this index: the packs are through
        syncCallBack(0);
        co_return;
    }
    StartPackJob(
        index,
        [read = www](const std::string& copy) mutable {
            const std::string& body = read->response().body;
            NuboFile::WriteFileContent(
                copy, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
            read.reset(); // the bytes are on disk now
        },
        &GlobalData::SyncPartNext);
}

engine::Routine GlobalData::IosSync() {
    const std::string source = PackSource(0);
    // Suspending first keeps the file check and its completion out of the Init call.
    co_await engine::NextFrame{};
    if (!NuboFile::isFileExists(source)) {
        // Without a pack there is nothing to install, and this counts as done.
        syncCallBack(0);
        co_return;
    }
    StartPackJob(
        0,
        [source](const std::string& copy) {
            std::error_code error;
            std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (error) engine::Debug::LogError(" Exception :: " + error.message());
        },
        &GlobalData::syncCallBack);
}

// Runs the steps common to both platforms; the caller supplies how the archive reaches its
// temporary copy and which method takes over afterwards. SyncPartNext continues with another pack,
// syncCallBack ends the install.
void GlobalData::StartPackJob(int index, std::function<void(const std::string& copy)> placeCopy,
                              int (GlobalData::*completion)(std::any)) {
    bFilesOver = 2;
    // The job captures paths and not the component, which is reached again only in the completion.
    NuboThread::Create(
        [source = PackSource(index), copy = PackCopy(index),
         placeCopy = std::move(placeCopy)](std::any) -> std::any {
            engine::Debug::Log(" PATH ::: " + source);
            // Clears a copy that an interrupted run may have left.
            DeleteFile(copy);
            placeCopy(copy);
            ZipManager::Instance().UnZip(copy, engine::Paths::PersistentDataPath() + "/");
            DeleteFile(copy);
            // Any value will do: the completions look only at whether the result is empty.
            return 0;
        },
        {},
        [root = engine::Ref<GlobalData>(this), completion](std::any result) {
            // The root may be gone by the time the job ends, so the reference is tested before the
            // call.
            return root ? (root.get()->*completion)(std::move(result)) : 0;
        });
}

int GlobalData::SyncPartNext(std::any result) {
    // A failure sticks, yet the remaining packs are still tried.
    packFailed = packFailed || !result.has_value();
    www.reset();
    StartRoutine(AndroidSync(currentIndex + 1));
    return 0;
}

int GlobalData::syncCallBack(std::any result) {
    packFailed = packFailed || !result.has_value();
    www.reset();
    // Becomes 1 after a failure too, so a wait for the install ends; the saved key is what
    // separates a full install from a partial one.
    bFilesOver = 1;
    if (packFailed) {
        engine::Debug::LogWarning(
            "not every shipped pack was installed: the install runs again at the next start");
        return 0;
    }
    NuboLocalSave::Instance().setBool(LOCAL_FILE_WRITE_KEY, true);
    return 0;
}

void GlobalData::DeleteFile(const std::string& path) {
    // The error_code overload does not throw for a file system error, and a missing file is no
    // error.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void GlobalData::delayToDoEverything(float delay, std::function<int()> func) {
    // Activity is tested only now, not again when the delay has passed.
    if (!gameObject()->activeInHierarchy()) return;
    if (CoroutineManager* host = CoroutineManager::Instance())
        host->EnqCoroutine(CallAfter(delay, std::move(func)));
}

std::optional<std::array<std::string, 5>> GlobalData::getServerAddress() {
    const std::optional<Json> map = ReadServerMap();
    if (!map) return std::nullopt;
    std::array<std::string, 5> entries;
    // A key the map lacks leaves an empty text in its place, so positions keep matching the enum.
    for (std::size_t i = 0; i < kServerKeys.size(); ++i)
        entries[i] = Entry(*map, kServerKeys[i]);
    return entries;
}

std::string GlobalData::getServerAdderss(int server) {
    // An index out of range is answered without asking the host.
    if (server < 0 || server >= static_cast<int>(kServerKeys.size())) return "";
    const auto entries = getServerAddress();
    return entries ? (*entries)[static_cast<std::size_t>(server)] : "";
}

std::optional<std::string> GlobalData::getFileServerAddress() {
    const std::optional<Json> map = ReadServerMap();
    if (!map) return std::nullopt;
    std::string file = Entry(*map, "File");
    engine::Debug::Log("File :" + file);
    return file;
}

std::optional<std::string> GlobalData::getRecordKey() {
    const std::optional<Json> map = ReadServerMap();
    if (!map) return std::nullopt;
    // A readable map without this key gives an empty text; no value means there was no map.
    return Entry(*map, "Key");
}

} // namespace Nubo
