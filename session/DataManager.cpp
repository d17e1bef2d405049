#include "session/DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/host/HostActivity.h"
#include "engine/platform/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "framework/GlobalData.h"
#include "framework/net/Connection.h"
#include "framework/net/Error.h"
#include "framework/utils/JsonReader.h"
#include "session/Bridging.h"
#include "session/CameraSettingData.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/ExtensionMethods.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace app {
namespace {

using Json = DataManager::Json;

std::string Text(const std::optional<Json>& record, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(record ? &*record : nullptr, key);
}

std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

// Each row's tag goes out with the usage record of its event.
struct UsageTags {
    const char* finish;
    const char* save;
    const char* visit;
};

std::optional<UsageTags> UsageTagsFor(int sceneIndex, const std::string& editType) {
    if (sceneIndex == 1 || sceneIndex == 3)
        return UsageTags{"quennet.lumora.realPhotos.newAddPro", "quennet.lumora.realPhotos.cancel",
                         "quennet.lumora.realPhotos.visit"};
    if (editType == "realscene")
        return UsageTags{nullptr, "quennet.lumora.realPhotos.cancel", "quennet.lumora.realPhotos.visit"};
    if (editType == "template")
        return UsageTags{nullptr, "quennet.lumora.designPro.cancel", "quennet.lumora.designPro.visit"};
    return std::nullopt;
}

void SetUsageEvent(DataManager& hub, engine::Event<>& event, const char* tag) {
    event = {};
    if (!tag) return;
    event.Add([self = engine::Ref<DataManager>(&hub), tag = std::string(tag)] {
        if (self) self->RecordUserOperation(tag);
    });
}

engine::Transform* UiRoot() {
    UIRoot* root = UIRoot::Instance();
    return root ? root->transform() : nullptr;
}

engine::SceneObject* LoadingVeil() {
    UIRoot* root = UIRoot::Instance();
    return root && root->LoadingImage ? root->LoadingImage->gameObject() : nullptr;
}

// A sprite over the whole picture; none for bytes that are no picture.
std::shared_ptr<const engine::Sprite> MakeSprite(const std::string& bytes) {
    auto texture = std::make_shared<engine::Texture2D>(0, 0);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!texture->LoadImage({data, bytes.size()})) return nullptr;
    const auto width = static_cast<float>(texture->width());
    const auto height = static_cast<float>(texture->height());
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(texture), {0, 0, width, height}});
}

// A picture GET with the start-up's time-out. Sets failure, or picture (none when the reply holds none).
engine::Routine GetPicture(std::string address, std::string& failure,
                           std::shared_ptr<const engine::Sprite>& picture) {
    engine::net::HttpRequest request;
    request.url = std::move(address);
    request.timeout = std::chrono::seconds(60);
    engine::net::HttpOperation download = engine::net::HttpClient::Send(std::move(request));
    co_await download;
    failure = download.response().Failure();
    if (failure.empty()) picture = MakeSprite(download.response().body);
}

} // namespace

DataManager* DataManager::Instance() {
    return s_instance.get();
}

namespace {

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
    s_instance = this;
    SessionHub::Set(this);
    engine::DontDestroyOnLoad(gameObject());
    if (const std::optional<std::string> file = Nubo::GlobalData::getFileServerAddress();
        file && !file->empty())
        loadingHttp() = *file;
    m_InterfaceData = GetInterfaceData();
    parsejson();
}

void DataManager::Start() {
    PurgeDatedLogs(Nubo::Utils::DateTime::Now());
    Run();
    engine::Application::targetFrameRate = 30;
}

void DataManager::Run() {
    SceneDataController::Instance()->escBtn_canuse = false;
    EventManager::Instance().RegisterEvent(
        EventKey::OnReturnErr, [self = engine::Ref<DataManager>(this)](const std::any& code) {
            if (const int* value = std::any_cast<int>(&code); value && self)
                self->ErrorCodeReturnWarning(*value);
        });
    Loadingpercent(0);
    _callback = [this](const Json* reply) { InitData(reply); };
    m_InterfaceData = GetInterfaceData();

    const std::string uid = Text(m_InterfaceData, "uid");
    const std::optional<std::string> draft = LocalDataName(uid);
    if (!draft && !uid.empty())
        engine::Debug::LogWarning(
            "the user id cannot name a file in the data folder: no local draft is looked for");
    if (draft && ResourceManager::CheckFile(*draft)) {
        OfferLocalData(*draft);
        return;
    }
    uselocaldata = false;
    LoadScene();
}

void DataManager::OfferLocalData(const std::string& draft) {
    const engine::Ref<DataManager> self(this);
    const MessageNoTitle* question = MessageNoTitle::Show(
        "haslocaldata", "cancle", "sure", UiRoot(),
        [self, draft] {
            if (!self) return;
            ResourceManager::DeleteFile(draft);
            self->uselocaldata = false;
            self->LoadScene();
        },
        [self, draft] {
            if (self) self->RestoreLocalData(draft);
        });
    if (question) return;
    // Without the question the draft is kept for the next start.
    engine::Debug::LogError("the local draft cannot be offered: the session starts without it");
    uselocaldata = false;
    LoadScene();
}

void DataManager::RestoreLocalData(const std::string& draft) {
    uselocaldata = true;
    const std::string text = ResourceManager::ReadFile(draft);
    engine::Debug::Log(text);
    std::string why = "the file cannot be read";
    localedata.reset();
    if (!text.empty()) localedata = LocalDataBean::FromJson(Nubo::JsonReader::Parse<Json>(text), why);
    if (!localedata) {
        // A draft that cannot be used goes the way of a declined one.
        engine::Debug::LogError("the local draft " + draft + " cannot be used (" + why +
                                "): it is deleted and the session starts without it");
        ResourceManager::DeleteFile(draft);
        uselocaldata = false;
        LoadScene();
        return;
    }
    sceneIndex = 2;
    if (m_InterfaceData) {
        (*m_InterfaceData)["type"] = localedata->type;
        (*m_InterfaceData)["slide_page_id"] = localedata->slide_page_id;
        (*m_InterfaceData)["add_type"] = localedata->add_type;
    }
    LoadScene();
}

void DataManager::LoadScene() {
    if (engine::SceneObject* veil = LoadingVeil())
        if (auto* percent = veil->GetComponentInChildren<engine::Text>(true))
            percent->gameObject()->SetActive(true);
    const std::string uid = Text(m_InterfaceData, "uid");
    Nubo::Connection::GetConnection().setUserInfo(uid, "", "", "", token());
    if (m_InterfaceData) {
        slide_page_id = Text(m_InterfaceData, "slide_page_id");
        type = ExtensionMethods::isKeyNull(&*m_InterfaceData, "type") ? "add" : Text(m_InterfaceData, "type");
        user_id = uid;
        if (type == "add" || type == "clone") slide_page_id.clear();
        scheme_edit_opt = type == "add" ? "create" : type == "clone" ? "redesign" : "edit";
        if (m_InterfaceData->contains("record")) {
            const Json* record = ExtensionMethods::GetHashtable(&*m_InterfaceData, "record");
            scheme_edit_from = ExtensionMethods::GetHashtableStringValue(record, "scheme_edit_from");
            scheme_edit_type = ExtensionMethods::GetHashtableStringValue(record, "scheme_edit_type");
            is_own = ExtensionMethods::GetHashtableStringValue(record, "is_own");
        }
        const std::optional<UsageTags> tags = UsageTagsFor(sceneIndex, scheme_edit_type);
        SetUsageEvent(*this, OnDesignFinsh, tags ? tags->finish : nullptr);
        SetUsageEvent(*this, OnDesignSave, tags ? tags->save : nullptr);
        SetUsageEvent(*this, OnDesignVisit, tags ? tags->visit : nullptr);
    }

    if (sceneIndex == 1) {
        SceneDataController::Instance()->cameraset_type = "4";
        const std::string path = Text(m_InterfaceData, "TextureBytes");
        if (path.empty()) {
            EnableBackKey();
            engine::Debug::Log("----GetTexturePath is NULL----");
            return;
        }
        DoFinish();
        Launch(LoadLocalTexture(path));
    } else if (sceneIndex == 2) {
        if (!m_InterfaceData) {
            // Without a record there is no room to ask for; the user can only leave.
            ShowWarning();
            return;
        }
        Signal signal;
        signal.id = Text(m_InterfaceData, "slide_page_id");
        signal.type = Text(m_InterfaceData, "type");
        signal.uid = uid;
        signal.add_type = Text(m_InterfaceData, "add_type");
        CreateInterface()->getCameraSettingHouseOptionbyid(
            _callback, signal, [this](const std::string& error) {
                engine::Debug::LogError("the room's camera setting cannot be read: " + error);
                ShowWarning();
            });
    } else {
        LoadARProduct();
    }
}

void DataManager::LoadARProduct() {
    const std::string productId = Text(m_InterfaceData, "product_id");
    if (productId.empty()) {
        ProductItemData_AR.id.clear();
        Launch(LoadScene(sceneIndex));
        return;
    }
    ProductItemData_AR.uid = ProductItemData::NextUid();
    ProductItemData_AR.id = productId;
    ProductItemData_AR.type = Text(m_InterfaceData, "product_type");
    ProductItemData_AR.third_classify = Text(m_InterfaceData, "product_third_classify");
    if (m_InterfaceData->contains("name")) ProductItemData_AR.name = Text(m_InterfaceData, "name");
    ProductItemData_AR.classify = Text(m_InterfaceData, "classify") == "C1" ? "家具" : "装饰物";
    Launch(DescribeARProduct());
}

engine::Routine DataManager::DescribeARProduct() {
    const auto described = std::make_shared<bool>(false);
    const engine::Ref<DataManager> self(this);
    const bool asked = ProductItemData_AR.Init([self, described](ProductItemData& filled) {
        *described = true;
        if (self) self->ProductItemData_AR = filled;
    });
    if (asked) {
        // A description that never comes must not hold the loading screen for ever. The wait holds
        // a plain pointer: the frame keeps the flag alive.
        const float start = engine::Time::realtimeSinceStartup();
        const bool* done = described.get();
        co_await engine::Until{[done, start] {
            return *done || engine::Time::realtimeSinceStartup() - start > kDescriptionWait;
        }};
        if (!*described)
            engine::Debug::LogWarning("the preselected product " + ProductItemData_AR.id +
                                      " has no model description: AR mode opens without it");
    }
    co_await LoadScene(sceneIndex);
}

engine::Routine DataManager::LoadScene(int SceneIndex) {
    engine::Debug::Log("--------DataManager LoadScene----------" + std::to_string(SceneIndex));
    async = engine::SceneManager::LoadSceneAsync(SceneIndex);
    if (!async) {
        ShowWarning();
        co_return;
    }
    async->allowSceneActivation = false;
    co_await engine::NextFrame{};
    EnableBackKey();
}

engine::Routine DataManager::LoadLocalTexture(std::string path) {
    engine::Debug::Log("-----LoadLocalTexture begin----" + path);
    engine::net::HttpRequest request;
    request.url = "file://" + path;
    engine::net::HttpOperation read = engine::net::HttpClient::Send(std::move(request));
    co_await read;
    // A photo that cannot be read would open the set-up on no picture: the user is warned instead.
    std::string failure = read.response().Failure();
    std::shared_ptr<const engine::Sprite> picture;
    if (failure.empty() && !(picture = MakeSprite(read.response().body)))
        failure = "the file is no PNG or JPEG picture";
    if (!failure.empty()) {
        engine::Debug::LogError("ERR:" + failure);
        ShowWarning();
        co_return;
    }
    rotate_Image = GetEXIFInfo(path);
    SceneDataController* scene = SceneDataController::Instance();
    scene->background = picture;
    scene->dic_Background[path] = picture;
    DoFinish();
    EnableBackKey();
    Launch(LoadScene(1));
}

engine::Routine DataManager::LoadTexture(std::string path) {
    engine::Debug::Log("----Load Background Texture------" + path);
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await GetPicture(GetTheHttp(path, 200), failure, picture);
    EnableBackKey();
    if (!failure.empty()) {
        engine::Debug::LogError(failure);
        ShowWarning();
        co_return;
    }
    engine::Debug::Log("----Load Background Success------" + path);
    if (!picture) {
        engine::Debug::LogError("the background " + path + " is no PNG or JPEG picture");
        ShowWarning();
        co_return;
    }
    engine::Debug::Log("----Load Background Success------" + std::to_string(picture->texture->width()) +
                       "  " + std::to_string(picture->texture->height()));
    SceneDataController::Instance()->background = picture;
    DoFinish();
    Launch(LoadScene(2));
}

engine::Routine DataManager::LoadTextureWithPathAndSize(std::string path, int size, Loaded loaded) {
    (void)size;
    const std::string address =
        GetTheHttp(path, engine::Vector2(static_cast<float>(engine::Screen::width()),
                                         static_cast<float>(engine::Screen::height())));
    SceneDataController* scene = SceneDataController::Instance();
    if (const auto cached = scene->dic_Background.find(address); cached != scene->dic_Background.end()) {
        if (loaded) loaded(cached->second);
        co_return;
    }
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await GetPicture(address, failure, picture);
    if (!failure.empty() || !picture) {
        engine::Debug::LogError("the background " + address + " cannot be loaded: " +
                                (failure.empty() ? "the reply is no PNG or JPEG picture" : failure));
        co_return;
    }
    // The hub outlives scenes; the scene state may have been replaced meanwhile.
    SceneDataController::Instance()->dic_Background.try_emplace(address, picture);
    if (loaded) loaded(picture);
}

void DataManager::DoFinish(int howmany) {
    if (howmany > 0) loadingpercent += 80 / ToDoSomethingIndex * howmany;
}

void DataManager::ErrorCodeReturnWarning(int code) {
    if (code != Nubo::Error::ER_OK && code != Nubo::ErrorDefine::OK) ShowWarning();
}

void DataManager::ShowWarning() {
    engine::Debug::LogWarning("the start-up cannot go on: the warning panel is shown");
    engine::Resources::Instantiate("Prefabs/Panel_Warning", UiRoot());
    if (engine::SceneObject* veil = LoadingVeil()) veil->SetActive(false);
    EnableBackKey();
}

void DataManager::EnableBackKey() {
    SceneDataController::Instance()->escBtn_canuse = true;
}

void DataManager::Return() {
    engine::Debug::Log("-----------------Return-----------------");
    EventManager::Instance().RemoveListening(EventKey::OnReturnErr);
    for (const engine::RoutineHandle routine : routines)
        StopRoutine(routine);
    routines.clear();
    if (upload_image_ie) StopRoutine(std::exchange(upload_image_ie, 0));
    async.reset();
    Bridging::CallIosMethod("ExitTolka", "");
}

void DataManager::SceneLoadShown() {
    loadingpercent = 0;
    async.reset();
}

std::shared_ptr<Interface> DataManager::CreateInterface() {
    netInterface = Interface::Create();
    return netInterface;
}

void DataManager::TestAPI() {
    Interface::Create()->Login();
}

void DataManager::RemoveEvent() {
    _callback = {};
    EventManager::Instance().RemoveListening(EventKey::OnReturnErr);
}

void DataManager::InitData(const Json* reply) {
    const Json* camerset = ExtensionMethods::GetHashtable(reply, "camerset");
    const Json* views = ExtensionMethods::GetHashtable(camerset, "camera_setting");
    std::string fault;
    if (!reply)
        fault = "the reply holds no value";
    else if (!views)
        fault = "it has no \"camerset\" with views";
    else
        fault = ViewFault(ExtensionMethods::GetHashtable(views, Text(camerset, "default_camera")));
    if (!fault.empty()) {
        // A reply the scene cannot be built from ends the start-up the way a failed request does.
        engine::Debug::LogError("the room's camera setting cannot be used: " + fault);
        val.reset();
        ShowWarning();
        return;
    }
    DoFinish();
    val = *reply;
    ConfigCameraData();
    ConfigPointers();
    ConfigDefultBackground();
}

void DataManager::ConfigCameraData() {
    const Json* camerset = Camerset();
    const Json* views = ExtensionMethods::GetHashtable(camerset, "camera_setting");
    const Json* view = ExtensionMethods::GetHashtable(views, Text(camerset, "default_camera"));
    if (!view) return;
    camera_Count = static_cast<int>(views->size());
    ApplyView(*view);
    SceneDataController* scene = SceneDataController::Instance();
    const std::string floorTexture = Text(camerset, "floorTexture");
    const std::string light = Text(camerset, "light_direction");
    scene->floorTexture = floorTexture.empty() ? "board" : floorTexture;
    scene->light_direction = light.empty() ? "top" : light;
    const std::string type = Text(m_InterfaceData, "type");
    if (type == "clone")
        ResourceManager::saveName() = Text(camerset, "name") + Nubo::Utils::DateTime::Now().ToString("MMdd");
    else if (type == "update")
        ResourceManager::saveName() = Text(camerset, "name");
}

void DataManager::ConfigDefultBackground() {
    dic_Wall_Floor_Curtain.clear();
    const Json* options = val ? ExtensionMethods::GetHashtable(&*val, "house_option") : nullptr;
    SceneDataController::Instance()->canAdjustBackground = options && !options->empty();
    if (options)
        for (const auto& [name, option] : options->items())
            dic_Wall_Floor_Curtain[name] =
                std::to_string(ExtensionMethods::GetHashtableValue(&option, "default_selected"));
    dic_Wall_Floor_Curtain["camera"] = Text(Camerset(), "default_camera");
    backgroundPath = GetBackgroundPath();
    Launch(LoadTexture(backgroundPath));
}

void DataManager::perfectCameraSettingData() {
    if (completion) StopRoutine(completion);
    completion = StartRoutine(IEperfectCameraSettingData());
}

engine::Routine DataManager::IEperfectCameraSettingData() {
    return completion_.Run(
        LoginProductData, [this] { return CreateInterface(); }, OnCameraSettingDataFinish);
}

void DataManager::Launch(engine::Routine routine) {
    if (const engine::RoutineHandle handle = StartRoutine(std::move(routine))) routines.push_back(handle);
}

std::optional<std::string> DataManager::LocalDataName(std::string_view uid) {
    constexpr std::string_view separators("/\\\0", 3);
    if (uid.empty() || uid == "." || uid == ".." || uid.find_first_of(separators) != std::string_view::npos)
        return std::nullopt;
    return std::string(uid);
}

void DataManager::PurgeDatedLogs(Nubo::Utils::DateTime now) {
    const std::optional<std::vector<std::string>> folders = ResourceManager::GetAllFolder("log");
    if (!folders) return;
    for (const std::string& folder : *folders)
        ResourceManager::CheckAllFile("log/" + folder, [now](const std::string& name, const std::string&) {
            return ResourceManager::SubtractDays(name, now) > 10;
        });
}

std::string DataManager::getLanguageValue(std::string_view key) const {
    return Translate(key);
}

int DataManager::GetEXIFInfo(const std::string& path) {
    const std::string orientation = engine::host::CallHost([&](engine::host::HostActivity& host) {
                                        return host.GetEXIFInfo(path);
                                    }).value_or("");
    for (const int angle : {90, 180, 270})
        if (orientation.find(std::to_string(angle)) != std::string::npos) return angle;
    return 0;
}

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
    Launch(JsonPost::SendPostRequest(std::move(url), token(), std::move(headers), std::move(data),
                                     std::move(success), std::move(error)));
}

std::string DataManager::key() const {
    return Nubo::GlobalData::getRecordKey().value_or("");
}

void DataManager::NEWsupload_upload(Uploads::Bytes bytes, Uploads::Accepted callback) {
    if (upload_image_ie) StopRoutine(upload_image_ie);
    upload_image_ie = StartRoutine(Uploads::Upload(*this, std::move(bytes), std::move(callback)));
}

void DataManager::Bcamerasettingmax_addUserPhoto(std::string filename, Uploads::Accepted callback) {
    Launch(Uploads::Register(*this, std::move(filename), std::move(callback)));
}

void DataManager::addUserPhoto(Interface::OnReturnCallBack callback, float width, float height) {
    if (!return_photodata) {
        engine::Debug::LogError("no registered photo: the camera setting is not saved");
        if (callback) callback(nullptr);
        return;
    }
    AddcamerasettingmaxInterFace(std::move(callback), width, height, *return_photodata);
}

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
