#include "session/Uploads.h"

#include "engine/core/Debug.h"
#include "engine/host/HostActivity.h"
#include "engine/net/HttpClient.h"
#include "framework/GlobalData.h"
#include "framework/log/NuboLog.h"
#include "framework/net/Connection.h"
#include "framework/net/Error.h"
#include "framework/net/Msg.h"
#include "framework/utils/NuboUtils.h"
#include "session/CameraData.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/ExtensionMethods.h"
#include "shell/FormatNumber.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace app {
namespace {

using Json = Uploads::Json;

// The text of a value, whether it came as text or as a number.
std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

std::string PhotoId(const Json& reply) {
    return Text(ExtensionMethods::GetHashtable(&reply, "id"), "$id");
}

// "name_part_photo.jpg" -> "photo.JPG"; the photos AR takes have no host path.
std::string TrueName(const DataManager& hub) {
    const Json* record = hub.m_InterfaceData ? &*hub.m_InterfaceData : nullptr;
    std::string name = "AR_DesignPhoto.JPG";
    if (record && !ExtensionMethods::isKeyNull(record, "TextureBytes")) {
        const std::string path = Text(record, "TextureBytes");
        name = path.substr(path.rfind('_') + 1); // npos + 1 is 0: the whole path
    }
    return name.substr(0, name.find('.')) + ".JPG";
}

Json Form(Json val, std::string_view cmd, std::string_view subcmd, const DataManager& hub, bool withToken) {
    Json form = {{"val", std::move(val)}, {"cmd", cmd}, {"subcmd", subcmd}};
    if (withToken) form["token"] = hub.token();
    return form;
}

// Scene values (y up, metres) in the server's frame (z up, millimetres), as texts.
bool IsPng(const Uploads::Bytes& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

// The refusal of an upload or a registration: the user is told, the room set-up reads uploadfail.
void Refused(DataManager& hub) {
    UIRoot* root = UIRoot::Instance();
    WarningMessage::Show(hub.getLanguageValue("failedupload"), root ? root->transform() : nullptr, {0, 0, 0},
                         true, 5, {});
    hub.uploadfail = true;
}

// The reply as it may be logged: a message without its credentials, else the body.
std::string LogText(const std::optional<Nubo::Msg>& reply, const std::string& body) {
    return reply ? reply->ToLogJsonString() : body;
}

// The scene's room as the camera-setting save sends it.
struct SavedRoom {
    CameraData camera;
    std::vector<engine::Vector3> pointers; // floor corners p0 … p3, metres, y up
    float high = 0;
    float scale = 1;
    std::string cameraset_type;
    float floorYaw = 0; // degrees about the vertical, 0 to 360; not read for AR rooms ("6")
};

// withToken false gives the form as it may be logged.
Json UploadForm(const DataManager& hub, bool withToken) {
    return Form(
        {{"filename", "app_pic_user_" + Text(hub.m_InterfaceData ? &*hub.m_InterfaceData : nullptr, "uid")},
         {"moduleid", "36"},
         {"trueName", TrueName(hub)},
         {"filekey", ""}},
        "NEWsupload", "upload", hub, withToken);
}

Json RegistrationForm(const DataManager& hub, const std::string& cameraset_type, const std::string& filename,
                      bool withToken) {
    return Form({{"cameraset_type", cameraset_type}, {"user_id", hub.user_id}, {"filename", filename}},
                "bcamerasettingmax", "addUserPhoto", hub, withToken);
}

// pic_val: the registration reply.
Json CameraSettingBody(const SavedRoom& room, const std::string& user_id, float width, float height,
                       const Json& pic_val) {
    const engine::Vector3 euler = room.camera.rotation.eulerAngles();
    Json points = Json::object();
    // An AR room knows only its ground point; the points it has are sent.
    for (std::size_t i = 0; i < std::min<std::size_t>(room.pointers.size(), 4); ++i)
        points[std::to_string(i + 1)] = {{"x", room.pointers[i].x * 1000}, {"y", room.pointers[i].z * 1000}};
    const Json yaw = room.cameraset_type == "6" ? Json(0)
                     : room.floorYaw < 180      ? Json(-room.floorYaw)
                                                : Json(360 - room.floorYaw);
    return {{"user_id", user_id},
            {"width", width},
            {"height", height},
            {"camera",
             {{"fov", room.camera.fov},
              {"near", room.camera.near * 1000},
              {"far", room.camera.far * 1000},
              {"position", CameraSettingData::ConvertPositionL2R(room.camera.position)},
              {"rotation", CameraSettingData::ConvertRotaionL2R({90 - euler.x, euler.y, euler.z})}}},
            {"perspective",
             {{"proportion", room.scale},
              {"position", {{"x", 0}, {"y", 0}, {"z", 0}}},
              {"rotation", {{"x", yaw}, {"y", 0}, {"z", 0}}},
              {"point", std::move(points)},
              {"top", room.high * 1000},
              {"bottom", room.pointers.empty() ? 0.0f : room.pointers[0].y * 1000}}},
            {"user_photo", PhotoId(pic_val)},
            {"filename", Text(&pic_val, "filename")},
            {"cameraset_type", room.cameraset_type}};
}

} // namespace

Json Uploads::UsageRecord(const DataManager& hub, const std::string& tag) {
    const Json data = {
        {"time", std::to_string(Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now()))},
        {"enter", DataManager::enter()},
        {"lower_platform", DataManager::lower_platform()},
        {"is_own", hub.is_own},
        {"scheme_edit_type", hub.scheme_edit_type},
        {"scheme_edit_from", hub.scheme_edit_from},
        {"scheme_edit_opt", hub.scheme_edit_opt},
        {"scheme_edit_channel", DataManager::scheme_edit_channel()}};
    return {{"brand", DataManager::brand()},
            {"key", hub.key()},
            {"items", Json::array({{{"tag", tag},
                                    {"userid", hub.user_id},
                                    {"enter", DataManager::enter()},
                                    {"session", ""},
                                    {"data", data}}})}};
}

engine::Routine Uploads::Upload(DataManager& hub, Bytes bytes, Accepted callback) {
    hub.uploadfail = false;
    Nubo::NuboLog::Log("upload Image size", 1, std::to_string(bytes.size()));
    Nubo::NuboLog::Log("upload image form", 1, UploadForm(hub, false).dump());
    const bool png = IsPng(bytes);
    engine::net::HttpRequest request;
    request.url = Nubo::GlobalData::getServerAdderss(Nubo::ServerEnum::Olvey);
    request.SetMultipartForm(
        {{"input", UploadForm(hub, true).dump(), "", ""},
         {"uploadfile", std::string(bytes.begin(), bytes.end()), png ? "uploadfile.png" : "uploadfile.dat",
          png ? "image/png" : "application/octet-stream"}});
    engine::Debug::Log("upload image to " + request.url);
    engine::net::HttpOperation upload = engine::net::HttpClient::Send(std::move(request));
    co_await upload;
    const engine::net::HttpResponse& response = upload.response();
    if (const std::string failure = response.Failure(); !failure.empty()) {
        engine::Debug::LogError("upload image failed: " + failure);
        co_return;
    }
    const std::optional<Nubo::Msg> reply = Nubo::Msg::CreateFromJsonString(response.body);
    Nubo::NuboLog::Log("upload image finish", 1, LogText(reply, response.body));
    // A reply without the stored file's name would register nothing.
    if (!reply || reply->err != Nubo::ErrorDefine::OK || Text(&reply->val, "filename").empty()) {
        Refused(hub);
        co_return;
    }
    if (callback) callback(reply->val);
}

engine::Routine Uploads::Register(DataManager& hub, std::string filename, Accepted callback) {
    SceneDataController* scene = SceneDataController::Instance();
    const std::string cameraset_type = scene ? scene->cameraset_type : "";
    Nubo::NuboLog::Log("addUserPhoto interface", 1,
                       RegistrationForm(hub, cameraset_type, filename, false).dump());
    engine::net::HttpRequest request;
    request.url = Nubo::Connection::GetConnection().serveraddress;
    request.SetForm({{"input", RegistrationForm(hub, cameraset_type, filename, true).dump()}});
    engine::net::HttpOperation registration = engine::net::HttpClient::Send(std::move(request));
    co_await registration;
    const engine::net::HttpResponse& response = registration.response();
    if (const std::string failure = response.Failure(); !failure.empty()) {
        engine::Debug::LogError("addUserPhoto interface failed: " + failure);
        co_return;
    }
    const std::optional<Nubo::Msg> reply = Nubo::Msg::CreateFromJsonString(response.body);
    // The photo's record id is what the save refers to: a reply without one is no registration.
    if (!reply || reply->err != Nubo::ErrorDefine::OK || PhotoId(reply->val).empty()) {
        Refused(hub);
        Nubo::NuboLog::LogError("addUserPhoto interface finish err", 1,
                                "errCode:" + std::to_string(reply ? reply->err : -1) +
                                    " - errmsg:" + (reply ? reply->errmsg : "the reply is no message"));
        co_return;
    }
    Nubo::NuboLog::Log("addUserPhoto interface finish", 1, LogText(reply, response.body));
    if ((scene = SceneDataController::Instance())) scene->_id = PhotoId(reply->val);
    hub.slide_page_id.clear();
    if (callback) callback(reply->val);
}

void Uploads::SaveCameraSetting(DataManager& hub, Interface::OnReturnCallBack callback, float width,
                                float height, const Json& pic_val) {
    const SceneDataController* scene = SceneDataController::Instance();
    if (!scene) {
        engine::Debug::LogError("the camera setting cannot be saved without the scene state");
        if (callback) callback(nullptr);
        return;
    }
    SavedRoom room{scene->cameraData, scene->pointers, scene->high, scene->scale, scene->cameraset_type, 0};
    if (room.cameraset_type != "6") {
        if (roomBoxFloorFace)
            room.floorYaw = roomBoxFloorFace->root()->eulerAngles().y;
        else
            engine::Debug::LogWarning(
                "no room box floor face is set: the camera setting is saved with the room unturned");
    }
    // The handler hears the reply first and the code after it: the val goes on only with an accepted code,
    // so that a refusal is never taken for a saved room.
    auto val = std::make_shared<std::optional<Json>>();
    hub.CreateInterface()->Addcamerasettingmax(
        CameraSettingBody(room, hub.user_id, width, height, pic_val),
        [val, callback](int err) {
            if (callback) callback(err == Nubo::ErrorDefine::OK && *val ? &**val : nullptr);
        },
        [val](const Json* reply) {
            if (reply) *val = *reply;
        });
}

void Uploads::RecordUserOperation(DataManager& hub, const std::string& tag) {
    // The record carries the record key: it goes to the host and the server and to no log.
    const Json record = UsageRecord(hub, tag);
    engine::host::CallHost([&](engine::host::HostActivity& host) { host.Tolka_RecordVelmor(record.dump()); });
    hub.CreateInterface()->RecordUserOperation(record, {});
}

Uploads::Bytes Uploads::RotateWithAngle(int clockwiseDegrees) {
    SceneDataController* scene = SceneDataController::Instance();
    if (!scene || !scene->background || !scene->background->texture) {
        engine::Debug::LogError("there is no room photo to turn");
        return {};
    }
    const engine::Texture2D& source = *scene->background->texture;
    if (clockwiseDegrees == 0) return source.EncodeJpeg();
    std::optional<engine::Texture2D> turned = source.Rotated(clockwiseDegrees);
    // A turn that cannot be made still lets the photo go up as it is.
    if (!turned) return source.EncodeJpeg();
    Bytes jpeg = turned->EncodeJpeg();
    const auto width = static_cast<float>(turned->width()), height = static_cast<float>(turned->height());
    scene->background = std::make_shared<const engine::Sprite>(
        engine::Sprite{std::make_shared<const engine::Texture2D>(std::move(*turned)), {0, 0, width, height}});
    return jpeg;
}

} // namespace app
