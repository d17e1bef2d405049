#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "framework/utils/DateTime.h"
#include "session/CameraSettingData.h"
#include "session/FileServerAddress.h"
#include "session/Interface.h"
#include "session/JsonPost.h"
#include "session/LocalDataBean.h"
#include "session/ProductCompletion.h"
#include "session/ProductItemData.h"
#include "session/RoomViews.h"
#include "session/SessionRecord.h"
#include "session/SessionStartup.h"
#include "session/Uploads.h"
#include "shell/SessionHub.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The hub of one design session: the host's session record and language, the language table every
// screen takes its texts from, the session start-up that opens the scene the host asks for (run by
// SessionStartup), and the session-wide values other screens read. One instance, in the entry scene, kept for
// the whole run.
class DataManager : public engine::Component, public SessionHub, public SessionRecord, public RoomViews {
  public:
    using Json = SessionRecord::Json;

    // The hub once it has been created; none before.
    static DataManager* Instance();

    // The session record, the language and the language table come from SessionRecord; its language
    // index hides the hub's text lookup of the same name, as a member of the hub did.
    using SessionRecord::Language;

    // File-read address template of this run: built in until a hub is created, then the host's "File"
    // entry.
    static std::string& loadingHttp();
    // The session's user and design; the session start fills them.
    std::string user_id;
    std::string slide_page_id;
    // "add", "clone", "update" or another host value.
    std::string type;
    // The product the host preselected for AR mode; an empty id when there is none.
    ProductItemData ProductItemData_AR;
    // Reply handler of the camera-setting request.
    Interface::OnReturnCallBack _callback;

    // The design's products; the same list as CameraSettingData's.
    std::shared_ptr<std::vector<ProductItemData>> LoginProductData =
        CameraSettingData::Instace().LoginProductData;
    // Raised once when the design's products are complete, then cleared.
    engine::Event<> OnCameraSettingDataFinish;
    // Gates of the completion loop: Finish is false while a product's request is outstanding.
    bool Finish() const { return completion_.finish; }
    void Finish(bool value) { completion_.finish = value; }
    bool ItemFinish() const { return completion_.itemFinish; }
    void ItemFinish(bool value) { completion_.itemFinish = value; }
    // The product being completed; none between products.
    ProductItemData* temp_productItemData() { return completion_.Current(); }

    // Loading steps; each finished one adds 80 / ToDoSomethingIndex to the percentage.
    int ToDoSomethingIndex = 5;
    int Loadingpercent() const { return loadingpercent; }
    void Loadingpercent(int percent) { loadingpercent = percent; }
    // The held scene load; the loading screen releases its activation and clears it.
    std::shared_ptr<engine::AsyncOperation> async;

    // Whether this session restores the local draft, and the draft as read.
    bool uselocaldata = false;
    std::optional<LocalDataBean> localedata;
    // Turn of the host's photo: 0, 90, 180 or 270 degrees.
    int rotate_Image = 0;
    // The request object CreateInterface made last.
    std::shared_ptr<Interface> NetInterface() const { return netInterface; }

    // Usage events: LoadScene fills them as the session asks, leaving clears them.
    engine::Event<> OnDesignFinsh;
    engine::Event<> OnDesignSave;
    engine::Event<> OnDesignVisit;
    // Usage-record context from the session record.
    std::string scheme_edit_from;
    std::string scheme_edit_type;
    std::string is_own;
    std::string scheme_edit_opt;
    // Fixed values of the usage record.
    static std::string brand() { return "fennick"; }
    static std::string scheme_edit_channel() { return "fennick"; }
    static std::string enter() { return "app"; }
    static std::string lower_platform() { return "android"; }
    // The record key of the host's server map, asked for on every read; empty without one. A credential:
    // never logged.
    std::string key() const;

    // The photo upload running; 0 for none.
    engine::RoutineHandle upload_image_ie = 0;
    // Cleared when an upload starts; set by a refused upload or registration.
    bool uploadfail = false;
    // The registration reply's val, stored by the callers for the camera-setting save.
    std::optional<Json> return_photodata;

    // Uploads the room photo; a running upload is stopped first and never calls back.
    void NEWsupload_upload(Uploads::Bytes bytes, Uploads::Accepted callback);
    // Registers the uploaded file as a user photo of the room type.
    void Bcamerasettingmax_addUserPhoto(std::string filename, Uploads::Accepted callback);
    // Saves the room as a new camera setting for the photo in return_photodata; callback gets the reply's
    // val for a saved room and none for a refusal or a failure (also at once without a registered photo).
    void addUserPhoto(Interface::OnReturnCallBack callback, float width, float height);
    void AddcamerasettingmaxInterFace(Interface::OnReturnCallBack callback, float width, float height,
                                      const Json& pic_val);
    // The room photo as JPEG, turned by rotate_Image.
    Uploads::Bytes RotateWithAngle();
    static Uploads::Bytes ConvertPicture(const engine::Texture2D& picture) { return picture.EncodePng(); }
    // Sends one usage record of the tag to the host and the usage server.
    void RecordUserOperation(const std::string& tag);

    int LanguageIndex() const override { return Language; }
    // The empty text for an empty key, "err" for a key the table lacks or a language index outside 0 to 2.
    std::string getLanguageValue(std::string_view key) const override;
    // 0, 90, 180 or 270, from the host's orientation text for the photo; 0 without a host.
    static int GetEXIFInfo(const std::string& path);

    // Download address of a file-server path (see FileServerAddress), from the current template.
    static std::string GetTheHttp(std::string_view path);
    static std::string GetTheHttp(std::string_view path, int size);
    static std::string GetTheHttp(std::string_view path, engine::Vector2 size);

    // Starts a session: the back key off, the start-up's error warning on, the draft offered, then the
    // scene the record asks for. Also a host re-entry.
    void Run() override;
    // Applies the session record and takes the branch of sceneIndex.
    void LoadScene();
    // The held load of a scene: activation waits for the loading screen.
    engine::Routine LoadScene(int SceneIndex);
    using Loaded = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    // The host's room photo: the background of the photo room set-up, which it then opens.
    engine::Routine LoadLocalTexture(std::string path);
    // The stored room's background at size 200: the background of the editor, which it then opens.
    engine::Routine LoadTexture(std::string path);
    // A background at screen size for loaded, from the picture cache or the file server. size plays
    // no part. A failed download is only logged.
    engine::Routine LoadTextureWithPathAndSize(std::string path, int size, Loaded loaded);

    // The camera-setting reply: read into the scene state, or the warning when it lacks what the
    // reader requires (the views, the default view's pose and field of view).
    void InitData(const Json* reply);
    // The default view's camera and the room's scene settings; the camera of one view, the outline
    // and the background choice come from RoomViews.
    void ConfigCameraData();
    using RoomViews::ConfigCameraData;
    // Default background choice, then the background download.
    void ConfigDefultBackground();

    // Completes the design's products one request at a time (model units, size), then raises
    // OnCameraSettingDataFinish. Restarting drops the run before.
    void perfectCameraSettingData();
    engine::Routine IEperfectCameraSettingData();
    // Does nothing: the editor scene hands the completed products to the model assembly.
    void DownLoadProductsMesh() {}

    // Adds howmany loading steps; nothing for 0 or less.
    void DoFinish(int howmany = 1);
    // Listener of the start-up's reply codes: the warning panel for a code other than 0 and 200.
    void ErrorCodeReturnWarning(int code);
    // Leaves to the host.
    void Return() override;

    // What the loading screen reads and tells.
    int LoadingPercentage() const override { return loadingpercent; }
    std::shared_ptr<engine::AsyncOperation> HeldSceneLoad() const override { return async; }
    void SceneLoadShown() override;
    // A fresh request object, remembered as NetInterface.
    std::shared_ptr<Interface> CreateInterface();
    // A developer check of the channel: the test account's login on a fresh request object.
    void TestAPI();
    // Removes the camera-setting reply handler and the reply-code listener.
    void RemoveEvent();

    // The file name of a user's local draft in the data folder: the user id. None for an id that is
    // empty or would name anything but one file directly in that folder.
    static std::optional<std::string> LocalDataName(std::string_view uid);
    // Deletes, in every subfolder of the data folder's "log", the files whose name (without extension)
    // is a date yyyyMMdd more than 10 whole days before now, and those whose name is no such date.
    static void PurgeDatedLogs(Nubo::Utils::DateTime now);

    // Starts the JSON POST on this component and returns at once; the session token goes along.
    void SendPost(std::string url, engine::net::HttpHeaders headers, Json data, JsonPost::Success success,
                  JsonPost::Error error);

  protected:
    void Awake() override;
    void Start() override;

  private:
    friend class SessionStartup;

    // Routines run on the hub, kept so that leaving can stop them all.
    void Launch(engine::Routine routine);

    int loadingpercent = 0;
    ProductCompletion completion_;
    SessionStartup startup_{*this};
    engine::RoutineHandle completion;
    std::shared_ptr<Interface> netInterface;
    std::vector<engine::RoutineHandle> routines;

    static inline engine::Ref<DataManager> s_instance;
};

} // namespace app
