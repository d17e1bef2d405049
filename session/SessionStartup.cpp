/*
 * Takes the session from the host's record to a loading scene. Run reads the record and may first
 * offer a local draft; LoadScene then branches on sceneIndex into a local photo, a stored room or
 * AR mode. The stored room goes on through InitData, which needs the reply before it can set up
 * cameras, outline and background, and the background download starts the scene load. State is
 * kept in the hub and in SceneDataController, and failures that stop the start-up end in
 * ShowWarning. The back key is off from Run until a scene load has begun or the start-up has
 * failed.
 */
#include "session/SessionStartup.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "framework/net/Connection.h"
#include "framework/net/Error.h"
#include "framework/utils/JsonReader.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/ExtensionMethods.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"

#include <any>
#include <memory>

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

// The scene index takes precedence over the edit type. A null finish tag means that finishing the
// design records nothing, and no tags at all leave the three events without handlers.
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
    // Earlier handlers are dropped first, even when there is no new tag, so setting up again
    // cannot record one action twice or under an old tag.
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
    // The texture is created empty and takes its size from the decoded picture, so the size is
    // read after LoadImage and before the texture is moved into the sprite.
    const auto width = static_cast<float>(texture->width());
    const auto height = static_cast<float>(texture->height());
    return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(texture), {0, 0, width, height}});
}

} // namespace

// Both results are written through references after a suspension, so the caller must keep the
// variables alive until this ends; LoadTexture does so by awaiting it. An empty failure with no
// picture means the download worked but the bytes could not be decoded.
engine::Routine SessionStartup::GetPicture(std::string address, std::string& failure,
                                           std::shared_ptr<const engine::Sprite>& picture) {
    engine::net::HttpRequest request;
    request.url = std::move(address);
    request.timeout = std::chrono::seconds(60);
    engine::net::HttpOperation download = engine::net::HttpClient::Send(std::move(request));
    co_await download;
    failure = download.response().Failure();
    if (failure.empty()) picture = MakeSprite(download.response().body);
}

void SessionStartup::Run() {
    SceneDataController::Instance()->escBtn_canuse = false;
    // The handler may outlive the hub, hence the checked reference. An event value that is not an
    // int is ignored.
    EventManager::Instance().RegisterEvent(
        EventKey::OnReturnErr, [self = engine::Ref<DataManager>(&hub)](const std::any& code) {
            if (const int* value = std::any_cast<int>(&code); value && self)
                self->ErrorCodeReturnWarning(*value);
        });
    hub.Loadingpercent(0);
    // Set before LoadScene, which hands this callback to the room request.
    hub._callback = [this](const Json* reply) { InitData(reply); };
    hub.m_InterfaceData = hub.GetInterfaceData();

    const std::string uid = Text(hub.m_InterfaceData, "uid");
    const std::optional<std::string> draft = hub.LocalDataName(uid);
    // An empty user id is an expected case and passes without the warning.
    if (!draft && !uid.empty())
        engine::Debug::LogWarning(
            "the user id cannot name a file in the data folder: no local draft is looked for");
    if (draft && ResourceManager::CheckFile(*draft)) {
        OfferLocalData(*draft);
        // The start does not go on here: the answer to the question continues it through
        // LoadScene.
        return;
    }
    hub.uselocaldata = false;
    LoadScene();
}

void SessionStartup::OfferLocalData(const std::string& draft) {
    const engine::Ref<DataManager> self(&hub);
    // The first callback belongs to "cancle" and deletes the draft; the second belongs to "sure"
    // and restores it. Both check the hub, since the answer may come after it is gone.
    const MessageNoTitle* question = MessageNoTitle::Show(
        "haslocaldata", "cancle", "sure", UiRoot(),
        [self, draft] {
            if (!self) return;
            ResourceManager::DeleteFile(draft);
            self->uselocaldata = false;
            self->LoadScene();
        },
        [self, draft] {
            if (self) self->startup_.RestoreLocalData(draft);
        });
    if (question) return;
    // Without the question the draft is kept for the next start.
    engine::Debug::LogError("the local draft cannot be offered: the session starts without it");
    hub.uselocaldata = false;
    LoadScene();
}

void SessionStartup::RestoreLocalData(const std::string& draft) {
    hub.uselocaldata = true;
    const std::string text = ResourceManager::ReadFile(draft);
    engine::Debug::Log(text);
    // This reason stands when the text is empty; otherwise FromJson receives the variable to
    // report its own.
    std::string why = "the file cannot be read";
    // Emptied first, so an earlier draft cannot pass for the one that failed to load.
    hub.localedata.reset();
    if (!text.empty()) hub.localedata = LocalDataBean::FromJson(Nubo::JsonReader::Parse<Json>(text), why);
    if (!hub.localedata) {
        // A draft that cannot be used goes the way of a declined one.
        engine::Debug::LogError("the local draft " + draft + " cannot be used (" + why +
                                "): it is deleted and the session starts without it");
        ResourceManager::DeleteFile(draft);
        hub.uselocaldata = false;
        LoadScene();
        return;
    }
    // A restored draft opens in the editor, whatever scene the host asked for.
    hub.sceneIndex = 2;
    // LoadScene takes these three values from the record and not from the draft, so they are
    // copied over before it runs.
    if (hub.m_InterfaceData) {
        (*hub.m_InterfaceData)["type"] = hub.localedata->type;
        (*hub.m_InterfaceData)["slide_page_id"] = hub.localedata->slide_page_id;
        (*hub.m_InterfaceData)["add_type"] = hub.localedata->add_type;
    }
    LoadScene();
}

// Reached directly from Run, from either answer to the draft question and from a draft that failed
// to load. It expects uselocaldata, sceneIndex and the record to be settled by then.
void SessionStartup::LoadScene() {
    if (engine::SceneObject* veil = LoadingVeil())
        if (auto* percent = veil->GetComponentInChildren<engine::Text>(true))
            percent->gameObject()->SetActive(true);
    const std::string uid = Text(hub.m_InterfaceData, "uid");
    // The user and token are handed to the connection before the room request further down is
    // made.
    Nubo::Connection::GetConnection().setUserInfo(uid, "", "", "", hub.token());
    if (hub.m_InterfaceData) {
        hub.slide_page_id = Text(hub.m_InterfaceData, "slide_page_id");
        // A record without a type counts as a new design.
        hub.type = ExtensionMethods::isKeyNull(&*hub.m_InterfaceData, "type")
                       ? "add"
                       : Text(hub.m_InterfaceData, "type");
        hub.user_id = uid;
        // New and cloned designs get no page id in the hub. The record keeps its own, and the room
        // request below reads it from there, so a clone still names the room it is made from.
        if (hub.type == "add" || hub.type == "clone") hub.slide_page_id.clear();
        hub.scheme_edit_opt = hub.type == "add" ? "create" : hub.type == "clone" ? "redesign" : "edit";
        if (hub.m_InterfaceData->contains("record")) {
            const Json* record = ExtensionMethods::GetHashtable(&*hub.m_InterfaceData, "record");
            hub.scheme_edit_from = ExtensionMethods::GetHashtableStringValue(record, "scheme_edit_from");
            hub.scheme_edit_type = ExtensionMethods::GetHashtableStringValue(record, "scheme_edit_type");
            hub.is_own = ExtensionMethods::GetHashtableStringValue(record, "is_own");
        }
        // Worked out after the edit type has been taken from the record, because the choice of
        // tags depends on it.
        const std::optional<UsageTags> tags = UsageTagsFor(hub.sceneIndex, hub.scheme_edit_type);
        SetUsageEvent(hub, hub.OnDesignFinsh, tags ? tags->finish : nullptr);
        SetUsageEvent(hub, hub.OnDesignSave, tags ? tags->save : nullptr);
        SetUsageEvent(hub, hub.OnDesignVisit, tags ? tags->visit : nullptr);
    }

    if (hub.sceneIndex == 1) {
        // The photo set-up has no reply to supply a room type, so one of the photo types is set
        // here.
        SceneDataController::Instance()->cameraset_type = "4";
        const std::string path = Text(hub.m_InterfaceData, "TextureBytes");
        if (path.empty()) {
            // No warning panel is shown on this path, so the back key has to be enabled
            // explicitly.
            EnableBackKey();
            engine::Debug::Log("----GetTexturePath is NULL----");
            return;
        }
        hub.DoFinish();
        hub.Launch(LoadLocalTexture(path));
    } else if (hub.sceneIndex == 2) {
        if (!hub.m_InterfaceData) {
            // Without a record there is no room to ask for; the user can only leave.
            ShowWarning();
            return;
        }
        Signal signal;
        signal.id = Text(hub.m_InterfaceData, "slide_page_id");
        signal.type = Text(hub.m_InterfaceData, "type");
        signal.uid = uid;
        signal.add_type = Text(hub.m_InterfaceData, "add_type");
        // The answer arrives later, either as a reply for InitData or as an error that ends in the
        // warning panel.
        hub.CreateInterface()->getCameraSettingHouseOptionbyid(
            hub._callback, signal, [this](const std::string& error) {
                engine::Debug::LogError("the room's camera setting cannot be read: " + error);
                ShowWarning();
            });
    } else {
        LoadARProduct();
    }
}

void SessionStartup::LoadARProduct() {
    const std::string productId = Text(hub.m_InterfaceData, "product_id");
    if (productId.empty()) {
        // An empty id leaves AR mode without a preselected product, and the scene loads without
        // waiting for a description.
        hub.ProductItemData_AR.id.clear();
        hub.Launch(LoadScene(hub.sceneIndex));
        return;
    }
    hub.ProductItemData_AR.uid = ProductItemData::NextUid();
    hub.ProductItemData_AR.id = productId;
    hub.ProductItemData_AR.type = Text(hub.m_InterfaceData, "product_type");
    hub.ProductItemData_AR.third_classify = Text(hub.m_InterfaceData, "product_third_classify");
    // A non-empty product id came out of the record, so the record exists here and can be
    // dereferenced.
    if (hub.m_InterfaceData->contains("name"))
        hub.ProductItemData_AR.name = Text(hub.m_InterfaceData, "name");
    // "C1" becomes furniture (家具); any other value, a missing one included, becomes decoration
    // (装饰物).
    hub.ProductItemData_AR.classify = Text(hub.m_InterfaceData, "classify") == "C1" ? "家具" : "装饰物";
    hub.Launch(DescribeARProduct());
}

engine::Routine SessionStartup::DescribeARProduct() {
    // Shared with the callback, because the description may arrive after the wait has run out and
    // this routine's frame is gone.
    const auto described = std::make_shared<bool>(false);
    const engine::Ref<DataManager> self(&hub);
    // The answer replaces the hub's product as a whole, even when it arrives after the wait. When
    // Init reports that nothing was asked, the wait is skipped.
    const bool asked = hub.ProductItemData_AR.Init([self, described](ProductItemData& filled) {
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
            engine::Debug::LogWarning("the preselected product " + hub.ProductItemData_AR.id +
                                      " has no model description: AR mode opens without it");
    }
    // The scene loads whether or not the description came.
    co_await LoadScene(hub.sceneIndex);
}

engine::Routine SessionStartup::LoadScene(int SceneIndex) {
    engine::Debug::Log("--------DataManager LoadScene----------" + std::to_string(SceneIndex));
    hub.async = engine::SceneManager::LoadSceneAsync(SceneIndex);
    // No operation means the scene could not be requested, so there is nothing to wait for.
    if (!hub.async) {
        ShowWarning();
        co_return;
    }
    // Set before the first suspension, so the scene can load in the background but does not take
    // over until the flag is turned on again.
    hub.async->allowSceneActivation = false;
    co_await engine::NextFrame{};
    EnableBackKey();
}

engine::Routine SessionStartup::LoadLocalTexture(std::string path) {
    engine::Debug::Log("-----LoadLocalTexture begin----" + path);
    engine::net::HttpRequest request;
    request.url = "file://" + path;
    engine::net::HttpOperation read = engine::net::HttpClient::Send(std::move(request));
    co_await read;
    // A photo that cannot be read would open the set-up on no picture: the user is warned instead.
    std::string failure = read.response().Failure();
    std::shared_ptr<const engine::Sprite> picture;
    // Decoding is tried only after a successful read, so a read error keeps its own message.
    if (failure.empty() && !(picture = MakeSprite(read.response().body)))
        failure = "the file is no PNG or JPEG picture";
    if (!failure.empty()) {
        engine::Debug::LogError("ERR:" + failure);
        ShowWarning();
        co_return;
    }
    // Read from the file itself, and only once the picture is known to decode.
    hub.rotate_Image = hub.GetEXIFInfo(path);
    SceneDataController* scene = SceneDataController::Instance();
    scene->background = picture;
    // Also filed under its path, the key by which the background store finds local pictures.
    scene->dic_Background[path] = picture;
    hub.DoFinish();
    EnableBackKey();
    // Launched on the hub as a routine of its own, so this one ends without waiting for the scene.
    hub.Launch(LoadScene(1));
}

engine::Routine SessionStartup::LoadTexture(std::string path) {
    engine::Debug::Log("----Load Background Texture------" + path);
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    // The two locals live in this routine's frame, which stays in place while the download is
    // awaited.
    co_await GetPicture(hub.GetTheHttp(path, 200), failure, picture);
    // Comes before the result is looked at, so the user can leave whether the download worked or
    // not.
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
    // The background is in place before the editor scene starts to load.
    SceneDataController::Instance()->background = picture;
    hub.DoFinish();
    hub.Launch(LoadScene(2));
}

void SessionStartup::ErrorCodeReturnWarning(int code) {
    // Two separate codes count as success, one from each error table; any other value brings up
    // the warning.
    if (code != Nubo::Error::ER_OK && code != Nubo::ErrorDefine::OK) ShowWarning();
}

// The common end of a failed start-up. The veil is hidden as well, so the loading screen does not
// stay up with the panel, and the back key is enabled to let the user leave.
void SessionStartup::ShowWarning() {
    engine::Debug::LogWarning("the start-up cannot go on: the warning panel is shown");
    engine::Resources::Instantiate("Prefabs/Panel_Warning", UiRoot());
    if (engine::SceneObject* veil = LoadingVeil()) veil->SetActive(false);
    EnableBackKey();
}

void SessionStartup::EnableBackKey() {
    SceneDataController::Instance()->escBtn_canuse = true;
}

// Checks the whole chain down to the default view before anything is stored, so a bad reply leaves
// the scene state untouched. The tests run from the outside in, and the first gap found names the
// fault.
void SessionStartup::InitData(const Json* reply) {
    const Json* camerset = ExtensionMethods::GetHashtable(reply, "camerset");
    const Json* views = ExtensionMethods::GetHashtable(camerset, "camera_setting");
    std::string fault;
    if (!reply)
        fault = "the reply holds no value";
    else if (!views)
        fault = "it has no \"camerset\" with views";
    else
        fault = hub.ViewFault(ExtensionMethods::GetHashtable(views, Text(camerset, "default_camera")));
    if (!fault.empty()) {
        // A reply the scene cannot be built from ends the start-up the way a failed request does.
        engine::Debug::LogError("the room's camera setting cannot be used: " + fault);
        // Dropping any earlier reply keeps the view and background lookups from answering for
        // another room.
        hub.val.reset();
        ShowWarning();
        return;
    }
    hub.DoFinish();
    // The order from here on matters: ConfigCameraData reads val and sets the room type,
    // ConfigPointers branches on that type and may change it, and the background lookup needs both
    // the type and the choices.
    hub.val = *reply;
    ConfigCameraData();
    hub.ConfigPointers();
    ConfigDefultBackground();
}

void SessionStartup::ConfigCameraData() {
    const Json* camerset = hub.Camerset();
    const Json* views = ExtensionMethods::GetHashtable(camerset, "camera_setting");
    const Json* view = ExtensionMethods::GetHashtable(views, Text(camerset, "default_camera"));
    if (!view) return;
    // The next and previous backgrounds count from 1 to this number, so they rely on the views
    // being keyed that way.
    hub.camera_Count = static_cast<int>(views->size());
    hub.ApplyView(*view);
    SceneDataController* scene = SceneDataController::Instance();
    const std::string floorTexture = Text(camerset, "floorTexture");
    const std::string light = Text(camerset, "light_direction");
    scene->floorTexture = floorTexture.empty() ? "board" : floorTexture;
    scene->light_direction = light.empty() ? "top" : light;
    const std::string type = Text(hub.m_InterfaceData, "type");
    // A clone is saved under the room's name with month and day added, so "Loft" on 5 March
    // becomes "Loft0305". An update keeps the name, and other types leave the save name as it was.
    if (type == "clone")
        ResourceManager::saveName() = Text(camerset, "name") + Nubo::Utils::DateTime::Now().ToString("MMdd");
    else if (type == "update")
        ResourceManager::saveName() = Text(camerset, "name");
}

void SessionStartup::ConfigDefultBackground() {
    // Choices left from an earlier room would become extra parts of the background key and make
    // the lookup miss.
    hub.dic_Wall_Floor_Curtain.clear();
    const Json* options = hub.val ? ExtensionMethods::GetHashtable(&*hub.val, "house_option") : nullptr;
    // The background can be adjusted only when the room offers at least one house option.
    SceneDataController::Instance()->canAdjustBackground = options && !options->empty();
    if (options)
        for (const auto& [name, option] : options->items())
            hub.dic_Wall_Floor_Curtain[name] =
                std::to_string(ExtensionMethods::GetHashtableValue(&option, "default_selected"));
    // Written after the options, so the view number wins should an option also be called "camera".
    hub.dic_Wall_Floor_Curtain["camera"] = Text(hub.Camerset(), "default_camera");
    // Taken after all choices are set, since for template rooms the key is built from the whole
    // map.
    hub.backgroundPath = hub.GetBackgroundPath();
    hub.Launch(LoadTexture(hub.backgroundPath));
}

} // namespace app
