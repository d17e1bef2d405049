/*
 * Runs the session from one long-lived component and hands the detailed work to its helpers:
 * startup_ opens scenes, completion_ completes the products and Uploads sends photos and usage
 * records. Awake publishes the hub and reads the host's data, then Start clears old logs and
 * begins the session. The hub itself keeps what these share, such as the loading percentage, the
 * held scene load and the handles of running routines, which Return uses to stop work before
 * handing back to the host.
 */
#include "session/DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/core/Screen.h"
#include "engine/host/HostActivity.h"
#include "framework/GlobalData.h"
#include "session/Bridging.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"

#include <utility>

namespace app {
DataManager* DataManager::Instance() {
    return s_instance.get();
}

namespace {

// Kept in the run context and not in the hub, so the static GetTheHttp calls have a template
// before a hub exists.
struct FileAddress {
    std::string loadingHttp = FileServerAddress::BuiltInTemplate();
};

} // namespace

std::string& DataManager::loadingHttp() {
    return engine::RunContext::Get<FileAddress>().loadingHttp;
}

void DataManager::Awake() {
    // The framework root comes first: everything of the session builds on it.
    Nubo::GlobalData::GetOne();
    // Both ways to reach the hub are set before the host's record is fetched and parsed, so code
    // reached from those calls can already find it.
    s_instance = this;
    SessionHub::Set(this);
    engine::DontDestroyOnLoad(gameObject());
    // A missing or empty entry leaves the template as it was.
    if (const std::optional<std::string> file = Nubo::GlobalData::getFileServerAddress();
        file && !file->empty())
        loadingHttp() = *file;
    // Fetched before parsejson, which takes no argument and works on what the hub holds.
    m_InterfaceData = GetInterfaceData();
    parsejson();
}

void DataManager::Start() {
    // The current time is taken once, so all log files are measured against the same moment.
    PurgeDatedLogs(Nubo::Utils::DateTime::Now());
    Run();
    engine::Application::targetFrameRate = 30;
}

void DataManager::Run() {
    startup_.Run();
}

void DataManager::LoadScene() {
    startup_.LoadScene();
}

engine::Routine DataManager::LoadScene(int SceneIndex) {
    return startup_.LoadScene(SceneIndex);
}

engine::Routine DataManager::LoadLocalTexture(std::string path) {
    return startup_.LoadLocalTexture(std::move(path));
}

engine::Routine DataManager::LoadTexture(std::string path) {
    return startup_.LoadTexture(std::move(path));
}

void DataManager::InitData(const Json* reply) {
    startup_.InitData(reply);
}

void DataManager::ConfigCameraData() {
    startup_.ConfigCameraData();
}

void DataManager::ConfigDefultBackground() {
    startup_.ConfigDefultBackground();
}

void DataManager::ErrorCodeReturnWarning(int code) {
    startup_.ErrorCodeReturnWarning(code);
}

// path is taken by value because the routine outlives the call: it has to survive the wait for the
// download.
engine::Routine DataManager::LoadTextureWithPathAndSize(std::string path, int size, Loaded loaded) {
    (void)size;
    // The full address, screen size included, is the cache key, so the same path at another screen
    // size is a separate entry.
    const std::string address =
        GetTheHttp(path, engine::Vector2(static_cast<float>(engine::Screen::width()),
                                         static_cast<float>(engine::Screen::height())));
    SceneDataController* scene = SceneDataController::Instance();
    if (const auto cached = scene->dic_Background.find(address); cached != scene->dic_Background.end()) {
        // A cached picture is delivered without a download.
        if (loaded) loaded(cached->second);
        co_return;
    }
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await SessionStartup::GetPicture(address, failure, picture);
    // Two kinds of failure end here: a failure text from the download, or no text and no picture
    // when the reply could not be decoded. In both cases loaded is not called, so a caller can't
    // rely on it to learn that the load has ended.
    if (!failure.empty() || !picture) {
        engine::Debug::LogError("the background " + address + " cannot be loaded: " +
                                (failure.empty() ? "the reply is no PNG or JPEG picture" : failure));
        co_return;
    }
    // The hub outlives scenes; the scene state may have been replaced meanwhile.
    SceneDataController::Instance()->dic_Background.try_emplace(address, picture);
    // The caller gets the picture just downloaded, even if another load of the same address filled
    // the cache during the wait and its entry was kept.
    if (loaded) loaded(picture);
}

void DataManager::DoFinish(int howmany) {
    if (howmany > 0) loadingpercent += 80 / ToDoSomethingIndex * howmany;
}

// The listener and the routines go before the host is told to leave, so that their work doesn't
// run on after the session has been handed back.
void DataManager::Return() {
    engine::Debug::Log("-----------------Return-----------------");
    EventManager::Instance().RemoveListening(EventKey::OnReturnErr);
    for (const engine::RoutineHandle routine : routines)
        StopRoutine(routine);
    routines.clear();
    // The upload has its own handle outside routines and is stopped separately. The exchange sets
    // it to 0, so a later upload doesn't try to stop this one again.
    if (upload_image_ie) StopRoutine(std::exchange(upload_image_ie, 0));
    async.reset();
    Bridging::CallIosMethod("ExitTolka", "");
}

// Resets the percentage for the next load and gives up the hub's share of the operation; a screen
// that took it through HeldSceneLoad keeps its own.
void DataManager::SceneLoadShown() {
    loadingpercent = 0;
    async.reset();
}

std::shared_ptr<Interface> DataManager::CreateInterface() {
    netInterface = Interface::Create();
    return netInterface;
}

void DataManager::TestAPI() {
    // Made directly and not through CreateInterface, so NetInterface still names the session's
    // last request object.
    Interface::Create()->Login();
}

void DataManager::RemoveEvent() {
    _callback = {};
    EventManager::Instance().RemoveListening(EventKey::OnReturnErr);
}

void DataManager::perfectCameraSettingData() {
    // The old loop is stopped before a new one starts, because both would work on the same
    // completion_ state and product list.
    if (completion) StopRoutine(completion);
    completion = StartRoutine(IEperfectCameraSettingData());
}

engine::Routine DataManager::IEperfectCameraSettingData() {
    // The loop gets a factory instead of a request object, so each call of it makes a fresh one
    // and updates NetInterface.
    return completion_.Run(
        LoginProductData, [this] { return CreateInterface(); }, OnCameraSettingDataFinish);
}

void DataManager::Launch(engine::Routine routine) {
    // A handle of 0 means that no routine is running, so there is nothing to keep for Return.
    if (const engine::RoutineHandle handle = StartRoutine(std::move(routine))) routines.push_back(handle);
}

std::optional<std::string> DataManager::LocalDataName(std::string_view uid) {
    // The length 3 is given because the set ends in a zero character, which would otherwise end
    // the text and be left out of the search.
    constexpr std::string_view separators("/\\\0", 3);
    // "42" is returned unchanged, while "../42" is refused for its slash. The names "." and ".."
    // hold no separator and need their own test, as they name folders.
    if (uid.empty() || uid == "." || uid == ".." || uid.find_first_of(separators) != std::string_view::npos)
        return std::nullopt;
    return std::string(uid);
}

void DataManager::PurgeDatedLogs(Nubo::Utils::DateTime now) {
    const std::optional<std::vector<std::string>> folders = ResourceManager::GetAllFolder("log");
    // Without a folder list there is nothing to purge, and the session start goes on.
    if (!folders) return;
    for (const std::string& folder : *folders)
        ResourceManager::CheckAllFile("log/" + folder, [now](const std::string& name, const std::string&) {
            // True selects the file for deletion: one 10 whole days old stays, one 11 days old
            // goes.
            return ResourceManager::SubtractDays(name, now) > 10;
        });
}

std::string DataManager::getLanguageValue(std::string_view key) const {
    return Translate(key);
}

// Searches the host's text for an angle instead of parsing it, so words around the number do no
// harm. "90" occurs in neither "180" nor "270", so the order of the tests doesn't confuse these
// three. No match, or no host, gives 0.
int DataManager::GetEXIFInfo(const std::string& path) {
    const std::string orientation = engine::host::CallHost([&](engine::host::HostActivity& host) {
                                        return host.GetEXIFInfo(path);
                                    }).value_or("");
    for (const int angle : {90, 180, 270})
        if (orientation.find(std::to_string(angle)) != std::string::npos) return angle;
    return 0;
}

// The template is read at each call, so addresses built before Awake took the host's entry may
// differ from later ones.
std::string DataManager::GetTheHttp(std::string_view path) {
    return FileServerAddress::GetTheHttp(loadingHttp(), path);
}

std::string DataManager::GetTheHttp(std::string_view path, int size) {
    return FileServerAddress::GetTheHttp(loadingHttp(), path, size);
}

std::string DataManager::GetTheHttp(std::string_view path, engine::Vector2 size) {
    return FileServerAddress::GetTheHttp(loadingHttp(), path, size);
}

void DataManager::SendPost(std::string url, engine::net::HttpHeaders headers, Json data,
                           JsonPost::Success success, JsonPost::Error error) {
    // The session token is read now, when the request is queued, and the routine is recorded by
    // Launch, so Return can stop it.
    Launch(JsonPost::SendPostRequest(std::move(url), token(), std::move(headers), std::move(data),
                                     std::move(success), std::move(error)));
}

std::string DataManager::key() const {
    return Nubo::GlobalData::getRecordKey().value_or("");
}

// A single slot instead of the routines list, so a new photo replaces the upload before it without
// touching other requests.
void DataManager::NEWsupload_upload(Uploads::Bytes bytes, Uploads::Accepted callback) {
    if (upload_image_ie) StopRoutine(upload_image_ie);
    upload_image_ie = StartRoutine(Uploads::Upload(*this, std::move(bytes), std::move(callback)));
}

void DataManager::Bcamerasettingmax_addUserPhoto(std::string filename, Uploads::Accepted callback) {
    Launch(Uploads::Register(*this, std::move(filename), std::move(callback)));
}

void DataManager::addUserPhoto(Interface::OnReturnCallBack callback, float width, float height) {
    // The photo has to be uploaded, registered and its reply stored in return_photodata before
    // this is called. Otherwise callback gets null before the function returns, so it must be
    // ready to run at once.
    if (!return_photodata) {
        engine::Debug::LogError("no registered photo: the camera setting is not saved");
        if (callback) callback(nullptr);
        return;
    }
    AddcamerasettingmaxInterFace(std::move(callback), width, height, *return_photodata);
}

// Takes the photo's registration value from the caller, so return_photodata plays no part and need
// not be set.
void DataManager::AddcamerasettingmaxInterFace(Interface::OnReturnCallBack callback, float width,
                                               float height, const Json& pic_val) {
    Uploads::SaveCameraSetting(*this, std::move(callback), width, height, pic_val);
}

Uploads::Bytes DataManager::RotateWithAngle() {
    return Uploads::RotateWithAngle(rotate_Image);
}

void DataManager::RecordUserOperation(const std::string& tag) {
    Uploads::RecordUserOperation(*this, tag);
}

} // namespace app
