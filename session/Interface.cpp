/*
 * Builds the application's server requests and passes on their replies. Channel commands go
 * through Request, which parks the reply handler in OnReturn; HandleReceivedData later finds it by
 * the reply's subcmd and CallHandler runs it once. JSON requests go through Post and the data hub,
 * and their replies go straight to the callbacks without touching OnReturn. For a channel command,
 * the key given to Request must be the one HandleReceivedData looks up for that subcmd, or the
 * handler is not called.
 */
#include "session/Interface.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "framework/GlobalData.h"
#include "framework/net/Error.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "shell/EventManager.h"
#include "shell/FormatNumber.h"

#include <any>
#include <cstdlib>
#include <utility>

namespace app {
namespace {

using Json = Interface::Json;

std::string Setting(const char* name) {
    // getenv gives null for an unset name, from which a std::string must not be built; callers see
    // unset and empty alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Sends by JSON POST to the Durrak server; its failures reach error when given, else nobody, as the
// catalogue wants.
void Post(std::string_view path, Json data, JsonPost::Success success, JsonPost::Error error = {}) {
    DataManager* hub = DataManager::Instance();
    // Without a hub, success is not called, and error runs at once, before Post returns.
    if (!hub) {
        const std::string why = "no session hub: " + std::string(path) + " is not sent";
        engine::Debug::LogError("[Interface]" + why);
        if (error) error(why);
        return;
    }
    // A do-nothing function stands in for a missing error, so the hub gets a callable one either
    // way.
    hub->SendPost(
        Nubo::GlobalData::getServerAdderss(Nubo::ServerEnum::Durrak) + std::string(path), {}, std::move(data),
        std::move(success), error ? std::move(error) : [](const std::string&) {});
}

// Both callbacks get the reply, each when given.
JsonPost::Success Both(Interface::OnReturnCallBack first, Interface::OnReturnCallBack second) {
    // An empty std::function throws when called, hence the tests. first runs before second, on the
    // same value.
    return [first = std::move(first), second = std::move(second)](const Json* value) {
        if (first) first(value);
        if (second) second(value);
    };
}

std::string UserId() {
    const DataManager* hub = DataManager::Instance();
    return hub ? hub->user_id : "";
}

// The order object of a customised product, or the empty text without one.
Json BomOrder(const ProductItemData& data) {
    return data.order() ? *data.order() : Json("");
}

// Builds the "data" part of the slide page. Each product is written twice under its uid: briefly
// in "select", as what was chosen, and in "options" with its placement.
Json SlidePageData(const std::string& cameraset_type, const std::string& id, const std::string& slide_name,
                   const SlidePageScene& scene) {
    // The screen size at the time of the call serves both as the page size and as the extent of
    // the single item.
    const int width = engine::Screen::width(), height = engine::Screen::height();
    // Starting from an object matters: a default Json is null, and an empty outline would go out
    // as null instead of {}. The points are keyed "0", "1" and so on, and a coordinate of 2.5
    // metres enters the conversion as 2500.
    Json points = Json::object();
    for (std::size_t i = 0; i < scene.pointers.size(); ++i)
        points[std::to_string(i)] = CameraSettingData::ConvertVector3THashtable(scene.pointers[i] * 1000.0f);

    Json select = Json::object(), options = Json::object();
    for (const PlacedProduct& product : scene.products) {
        // Dereferenced without a test, as PlacedProduct requires data to be set.
        const ProductItemData& data = *product.data;
        const std::string uid = std::to_string(data.uid);
        // The type itself is the key: an spu with id "a1" gives "spu": "a1" beside its brand_id.
        Json chosen = {{data.type, data.id}, {"brand_id", data.brand_id}};
        Json placed = {{"position", CameraSettingData::ConvertPositionL2R(product.position)},
                       {"rotation", CameraSettingData::ConvertRotaionL2R(product.eulerAngles)},
                       {"zoom", CameraSettingData::ConvertVector3THashtableZ(product.localScale)},
                       {"id", data.id},
                       {"name", data.name},
                       {"type", data.type},
                       {"brand_id", data.brand_id}};
        // The assignment runs from right to left, so both entries carry the same order. It has to
        // come before the two are moved away below.
        if (data.type == "spu") chosen["bomorder"] = placed["bomorder"] = BomOrder(data);
        select[uid] = std::move(chosen);
        options[uid] = std::move(placed);
    }
    Json house_option = Json::object();
    for (const auto& [name, choice] : scene.house_option)
        house_option[name] = choice;

    // The placed entries sit one level down, under "1"; with no products "options" is an empty
    // object without that level. Json::array states the type of "itemlist" outright, where a bare
    // brace list would leave it to nlohmann's deduction.
    return {{"user_id", UserId()},
            {"name", slide_name.empty() ? std::string("未命名") : slide_name},
            {"description", ""},
            {"pagesetting", {{"width", width}, {"height", height}}},
            {"house_page", {{"applicationType", "1"}, {"points", std::move(points)}}},
            {"itemlist",
             Json::array({{{"type", cameraset_type},
                           {"data", {{"camersetting_id", id}, {"select", std::move(select)}}},
                           {"transform", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", width}, {"h", height}}}}})},
            {"entry_type", "vorn"},
            {"options", scene.products.empty() ? Json::object() : Json{{"1", std::move(options)}}},
            {"house_option", std::move(house_option)}};
}

} // namespace

void HttpLoadBean::WriteLog() const {
    // An indent of -1 keeps the record on one line, and true escapes characters outside ASCII.
    ResourceManager::WriteLog("httplog", ToJson().dump(-1, ' ', true));
}

Json HttpLoadBean::ToJson() const {
    return {{"id", id}, {"name", name}, {"loadingtime", loadingtime}};
}

std::shared_ptr<Interface> Interface::Create() {
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<Interface>(new Interface());
}

int Interface::LanguageType() const {
    const DataManager* hub = DataManager::Instance();
    return hub ? hub->Language : 0;
}

void Interface::Request(Command command, Json params, CallBack callback, std::string_view handlerKey,
                        OnReturnCallBack onReturn) {
    // The order is prepare, store, send: with the handler stored before SendAsyn, even a very
    // early reply finds it.
    PrepareParam(std::string(command.cmd), std::string(command.subcmd), std::move(params));
    // A handler given without a key is dropped. One still waiting under the same key is replaced
    // without being called.
    if (onReturn && !handlerKey.empty())
        OnReturn.insert_or_assign(std::string(handlerKey), std::move(onReturn));
    SendAsyn(std::move(callback));
}

void Interface::getDesignSorting(CallBack callback, OnReturnCallBack onReturn) {
    // The key differs from the subcmd, which is "DesignSorting"; the table in HandleReceivedData
    // links the two.
    Request(Commands::DesignSorting, Json::object(), std::move(callback), "getDesignSorting",
            std::move(onReturn));
}

void Interface::getCameraSettingHouseOptionbyid(OnReturnCallBack callback, const Signal& signal,
                                                JsonPost::Error onError) {
    // The reply goes straight to callback and leaves val as it is. Both with an empty second
    // serves to skip a missing callback instead of calling it.
    Post(Paths::CameraSetting,
         {{"id", signal.id},
          {"type", signal.type},
          {"uid", signal.uid},
          {"searchChild", signal.searchChild},
          {"searchStyle", signal.searchStyle},
          {"page", signal.page},
          {"add_type", signal.add_type},
          {"u3d", 1},
          {"width", 140}},
         Both(std::move(callback), {}), std::move(onError));
}

void Interface::getSection(CallBack callback, OnReturnCallBack onReturn, std::string id, std::string type,
                           std::string user_id) {
    Request(Commands::Section,
            {{"id", std::move(id)}, {"type", std::move(type)}, {"user_id", std::move(user_id)}},
            std::move(callback), "getSection", std::move(onReturn));
}

void Interface::getproductcategory(CallBack callback, OnReturnCallBack onReturn, std::string model) {
    // Stored under the subcmd, not under this method's name, because HandleReceivedData looks for
    // "productcategory".
    Request(Commands::ProductCategory, {{"module", std::move(model)}}, std::move(callback), "productcategory",
            std::move(onReturn));
}

void Interface::getproductlist(const ProductListQuery& query, OnReturnCallBack onReturn,
                               JsonPost::Error onError) {
    engine::Debug::Log("-----------------getproductlist-------------------");
    // ProductListReply measures the loading time from here; another call on the same object
    // overwrites the start.
    getproductliststarttime = engine::Time::realtimeSinceStartup();
    Json data = {{"page", query.Page},
                 {"limit", query.Limit},
                 {"search", query.Search},
                 {"user_id", UserId()},
                 {"lifestyle", query.LifeStyleName},
                 {"obj_must", 1},
                 {"module", query.ZHModule}};
    // Exactly one of the two keys is sent: "brands" with the whole list when no brand is chosen,
    // else "brand" with the chosen one.
    if (query.Brand.empty())
        data["brands"] = query.AllBrand;
    else
        data["brand"] = query.Brand;
    data["category"] = query.FunctionName;
    data["width"] = 250;
    data["u3d"] = 1;
    Post(Paths::ProductList, std::move(data), Both(std::move(onReturn), {}), std::move(onError));
}

void Interface::getWebSkuInfo(CallBack callback, OnReturnCallBack onReturn, std::string sku_id) {
    Request(Commands::WebSkuInfo, {{"sku_id", std::move(sku_id)}}, std::move(callback), "getWebSkuInfo",
            std::move(onReturn));
}

void Interface::getWebSpuInfo(CallBack callback, std::string spu_id) {
    // No handler is stored, and for this subcmd HandleReceivedData does no more than trigger
    // OnReturnErr, so the reply's values are not passed on.
    Request(Commands::WebSpuInfo, {{"spu_id", std::move(spu_id)}}, std::move(callback));
}

void Interface::getarobj(CallBack callback, OnReturnCallBack onReturn, std::string spu_id, Json order) {
    Request(Commands::ArObj, {{"type", "spu"}, {"id", std::move(spu_id)}, {"order", std::move(order)}},
            std::move(callback), "getarobj", std::move(onReturn));
}

void Interface::createDesignPhoto(Json value, CallBack callback, OnReturnCallBack onReturn) {
    // Raised before the request is prepared, so listeners run ahead of the save and cannot count
    // on its result.
    if (DataManager* hub = DataManager::Instance(); hub && !hub->OnDesignFinsh.empty()) {
        // Its listeners run once per session: cleared before they run, so a save they start does not
        // raise it again.
        const engine::Event<> finished = std::exchange(hub->OnDesignFinsh, {});
        finished.Raise();
    }
    Request(Commands::DesignPhoto, std::move(value), std::move(callback), "createDesignPhoto",
            std::move(onReturn));
}

void Interface::getcustombyUserid(std::string user_id, int page, int limit, CallBack callback,
                                  OnReturnCallBack onReturn) {
    Request(Commands::CustomByUser,
            {{"user_id", std::move(user_id)}, {"page", page}, {"limit", limit}, {"search", ""}},
            std::move(callback), "getcustombyUserid", std::move(onReturn));
}

void Interface::getRelatedGoodsRec(std::string sku_id, int is_first, std::string third_classify,
                                   OnReturnCallBack callback, OnReturnCallBack onReturn) {
    // No error callback is passed, so a failure the hub reports ends in Post's do-nothing
    // function. The same holds for getProductDetail.
    Post(Paths::RelatedGoods,
         {{"id", std::move(sku_id)},
          {"type", "sku"},
          {"is_first", is_first},
          {"third_classify", std::move(third_classify)},
          {"u3d", 1},
          {"width", 140}},
         Both(std::move(callback), std::move(onReturn)));
}

void Interface::getProductDetail(std::string id, std::string type, OnReturnCallBack callback,
                                 OnReturnCallBack onReturn) {
    Post(Paths::ProductDetail,
         {{"detailId", std::move(id)}, {"detailType", std::move(type)}, {"u3d", 1}, {"width", 600}},
         Both(std::move(callback), std::move(onReturn)));
}

void Interface::Addcamerasettingmax(Json value, CallBack callback, OnReturnCallBack onReturn) {
    // The key is all lower case, unlike the method's name; the lookup in OnReturn is
    // case-sensitive.
    Request(Commands::CameraSettingMax, std::move(value), std::move(callback), "addcamerasettingmax",
            std::move(onReturn));
}

void Interface::RecordUserOperation(Json value, CallBack callback) {
    // Does not use Request, because the message's flag has to be changed between preparing and
    // sending.
    PrepareParam(std::string(Commands::UserOperation.cmd), std::string(Commands::UserOperation.subcmd),
                 std::move(value));
    // A usage record tells what the user did: it reaches the host and the server, never a log.
    if (sendMsg) sendMsg->logValues = false;
    SendAsyn(std::move(callback));
}

void Interface::createSlidePage(CallBack callback, std::string slide_page_id, std::string cameraset_type,
                                std::string id, std::string slide_name, const SlidePageScene& scene) {
    // Only slide_page_id is moved, since cameraset_type is used twice in this list. The scene is
    // turned into JSON here, so it need not outlive the call.
    Json body = {{"slide_page_id", std::move(slide_page_id)},
                 {"type", cameraset_type},
                 {"data", SlidePageData(cameraset_type, id, slide_name, scene)}};
    Request(Commands::SlidePage, std::move(body), std::move(callback));
}

void Interface::Login() {
    const std::string username = Setting("ROOMDESIGN_TEST_USERNAME"),
                      password = Setting("ROOMDESIGN_TEST_PASSWORD");
    // Setting returns the empty text for an unset name, so this catches unset and empty settings
    // alike. The log names the settings, not their values.
    if (username.empty() || password.empty()) {
        engine::Debug::LogError("[Interface]Login: the test account (ROOMDESIGN_TEST_USERNAME, "
                                "ROOMDESIGN_TEST_PASSWORD) is not set; nothing sent");
        return;
    }
    Request(Commands::Login,
            {{"username", username},
             {"password", password},
             {"source", "3"},
             {"storeListArr", "1"},
             {"obtain", "2"},
             {"platform", "ios"}},
            [](int) {});
}

void Interface::CallHandler(std::string_view handlerKey, const Json* value) {
    const auto found = OnReturn.find(handlerKey);
    if (found == OnReturn.end()) return;
    // Moved out and erased before the call, so the handler may store a new one under the same key;
    // erasing afterwards would remove that one.
    const OnReturnCallBack handler = std::move(found->second);
    OnReturn.erase(found);
    handler(value);
}

void Interface::ProductListReply(int ret, const Json* value) {
    // Without a waiting handler, no timing record is written either.
    if (!OnReturn.contains("newproductlist")) return;
    // The return code serves as the record's id. A request started at 12.0 s and answered at 13.5
    // s has a loading time of 1.5 s.
    HttpLoadBean record{std::to_string(ret), "newproductlist",
                        FormatNumber(engine::Time::realtimeSinceStartup() - getproductliststarttime)};
    record.WriteLog();
    // On any other code the handler gets null, even if the reply carried a value.
    CallHandler("newproductlist", ret == Nubo::ErrorDefine::OK ? value : nullptr);
}

void Interface::HandleReceivedData(const std::string&, const std::string& subcmd, int ret,
                                   const Json* value_clone) {
    // Triggered for each reply, successes included, and before any handler runs. The any holds an
    // int, so listeners must cast to exactly that type.
    EventManager::Instance().TriggerEvent(EventKey::OnReturnErr, std::any(ret));
    // Replies whose only action is their handler, by subcmd.
    static const std::map<std::string, std::string, std::less<>> kHandlers = {
        {"getWebSkuInfo", "getWebSkuInfo"},         {"getarobj", "getarobj"},
        {"getcustombyUserid", "getcustombyUserid"}, {"DesignSorting", "getDesignSorting"},
        {"getProductDetail", "getProductDetail"},   {"getRelatedGoodsRec", "getRelatedGoodsRec"},
        {"createDesignPhoto", "createDesignPhoto"}, {"addcamerasettingmax", "addcamerasettingmax"},
    };
    if (const auto found = kHandlers.find(subcmd); found != kHandlers.end()) {
        // ret is not passed on: a handler can judge a failure only from the value, which may be
        // null.
        CallHandler(found->second, value_clone);
    } else if (subcmd == "getCameraSettingbyid") {
        // A reply without a value clears val instead of keeping the previous one.
        val = value_clone ? std::optional(*value_clone) : std::nullopt;
    } else if (subcmd == "productcategory") {
        CallHandler("productcategory", value_clone);
        engine::Debug::Log("----------ErrorCode---------" + std::to_string(ret));
    } else if (subcmd == "newproductlist") {
        ProductListReply(ret, value_clone);
    } else if (subcmd == "getSection") {
        // The handler runs before val is renewed, so inside it val still holds the earlier
        // content.
        CallHandler("getSection", value_clone);
        val = value_clone ? std::optional(*value_clone) : std::nullopt;
    } else if (subcmd == "createSlidePage") {
        DataManager* hub = DataManager::Instance();
        // The default iterator only fills the null case and must not be compared; the condition
        // below tests value_clone before it reaches id.
        const auto id = value_clone ? value_clone->find("_id") : Json::const_iterator();
        // Keeps the new page's id in the hub, where DesignPhotoRecord::FromSession picks it up as
        // the design id. A text is taken as it is, since dump would add quotes; a number such as
        // 42 becomes "42".
        if (hub && ret == Nubo::ErrorDefine::OK && value_clone && id != value_clone->end())
            hub->slide_page_id = id->is_string() ? id->get<std::string>() : id->dump();
    }
}

} // namespace app
