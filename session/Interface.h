#pragma once

#include "engine/math/Vector3.h"
#include "framework/net/HttpInterface.h"
#include "session/JsonPost.h"
#include "session/ProductItemData.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The request timing record of the "httplog" log.
struct HttpLoadBean {
    std::string id;
    std::string name;
    std::string loadingtime;

    nlohmann::ordered_json ToJson() const;
    // Appends the record to the dated log "httplog".
    void WriteLog() const;
};

// The parameters of the room's camera-setting request, filled from the session record.
struct Signal {
    std::string id;
    std::string type = "add";
    std::string uid;
    std::string searchChild;
    std::string searchStyle;
    std::string page;
    std::string add_type = "soft";
};

// One page of the product list, as the catalogue's query state gives it (names already resolved).
struct ProductListQuery {
    int Page = 0;
    int Limit = 0;
    std::string Search;
    std::string LifeStyleName;
    std::string ZHModule;
    std::string Brand; // empty: every brand of AllBrand
    std::vector<std::string> AllBrand;
    std::string FunctionName;
};

// A placed product as the slide page stores it; the editor passes ProductsController's products.
struct PlacedProduct {
    engine::Vector3 position;    // world
    engine::Vector3 eulerAngles; // world, degrees in [0, 360)
    engine::Vector3 localScale;
    const ProductItemData* data = nullptr; // never none
};

// What the slide page records of the room besides the ids.
struct SlidePageScene {
    std::vector<engine::Vector3> pointers; // room outline points, metres
    std::vector<PlacedProduct> products;
    std::map<std::string, std::string> house_option; // the session's background choice
};

// The application's catalogue of server requests. One object serves one request: make it with
// Create, call one operation and drop it; a request in flight keeps itself alive.
class Interface : public Nubo::HttpInterface {
  public:
    using Json = nlohmann::ordered_json;
    // A reply's val; none for a reply without values (most failed exchanges).
    using OnReturnCallBack = std::function<void(const Json* val)>;

    // A command of the channel.
    struct Command {
        std::string_view cmd;
        std::string_view subcmd;
    };
    // Every command the catalogue sends, in one place so that the command table can be checked.
    struct Commands {
        static constexpr Command DesignSorting{"fennickcommon", "DesignSorting"};
        static constexpr Command Section{"fennickcommon", "getSection"};
        static constexpr Command ProductCategory{"fennickcommon", "productcategory"};
        static constexpr Command WebSkuInfo{"fennickcommon", "getWebSkuInfo"};
        static constexpr Command WebSpuInfo{"fennickcommon", "getWebSpuInfo"};
        static constexpr Command ArObj{"fennickcommon", "getarobj"};
        static constexpr Command DesignPhoto{"bdesignphoto", "createDesignPhoto"};
        static constexpr Command CustomByUser{"busercollection", "getcustombyUserid"};
        static constexpr Command CameraSettingMax{"bcamerasettingmax", "addcamerasettingmax"};
        static constexpr Command SlidePage{"bslidepage", "createSlidePage"};
        static constexpr Command UserOperation{"velmor", "add"};
        static constexpr Command Login{"bacount", "loginsign"};
        static constexpr std::array All{DesignSorting,    Section,   ProductCategory, WebSkuInfo,
                                        WebSpuInfo,       ArObj,     DesignPhoto,     CustomByUser,
                                        CameraSettingMax, SlidePage, UserOperation,   Login};
    };
    // Paths of the JSON POST requests on the Durrak server.
    struct Paths {
        static constexpr std::string_view CameraSetting = "/fennick/bcamerasettingmax/getCameraSettingbyid";
        static constexpr std::string_view ProductList = "/fennick/common/new_product_list";
        static constexpr std::string_view RelatedGoods = "/fennick/common/getRelatedGoodsRec";
        static constexpr std::string_view ProductDetail = "/fennick/common/getProductDetail";
    };

    // One-shot reply handlers of channel requests, by handler key.
    std::map<std::string, OnReturnCallBack, std::less<>> OnReturn;
    // The val of the last "getCameraSettingbyid" or "getSection" reply.
    std::optional<Json> val;
    float getproductliststarttime = 0;

    static std::shared_ptr<Interface> Create();

    void getDesignSorting(CallBack callback, OnReturnCallBack onReturn);
    // onError: why the request failed; without it a failure reaches nobody.
    void getCameraSettingHouseOptionbyid(OnReturnCallBack callback, const Signal& signal,
                                         JsonPost::Error onError = {});
    void getSection(CallBack callback, OnReturnCallBack onReturn, std::string id, std::string type,
                    std::string user_id);
    void getproductcategory(CallBack callback, OnReturnCallBack onReturn, std::string model);
    // onError: why the request failed; without it a failure reaches nobody.
    void getproductlist(const ProductListQuery& query, OnReturnCallBack onReturn,
                        JsonPost::Error onError = {});
    void getWebSkuInfo(CallBack callback, OnReturnCallBack onReturn, std::string sku_id);
    void getWebSpuInfo(CallBack callback, std::string spu_id);
    // order: the product's bill-of-material choices, sent unchanged.
    void getarobj(CallBack callback, OnReturnCallBack onReturn, std::string spu_id, Json order);
    void createDesignPhoto(Json value, CallBack callback, OnReturnCallBack onReturn);
    void getcustombyUserid(std::string user_id, int page, int limit, CallBack callback,
                           OnReturnCallBack onReturn);
    void getRelatedGoodsRec(std::string sku_id, int is_first, std::string third_classify,
                            OnReturnCallBack callback, OnReturnCallBack onReturn);
    void getProductDetail(std::string id, std::string type, OnReturnCallBack callback,
                          OnReturnCallBack onReturn);
    void Addcamerasettingmax(Json value, CallBack callback, OnReturnCallBack onReturn);
    void RecordUserOperation(Json value, CallBack callback);
    // cameraset_type: the scene state's; slide_name empty: "未命名".
    void createSlidePage(CallBack callback, std::string slide_page_id, std::string cameraset_type,
                         std::string id, std::string slide_name, const SlidePageScene& scene);
    // A developer check of the channel with the test account of the settings ROOMDESIGN_TEST_USERNAME
    // and ROOMDESIGN_TEST_PASSWORD; nothing is sent while either is unset.
    void Login();

  protected:
    void HandleReceivedData(const std::string& cmd, const std::string& subcmd, int ret,
                            const Json* value_clone) override;
    int LanguageType() const override;

  private:
    Interface() = default;

    // Prepares the command, stores onReturn under the handler key (when given) and sends.
    void Request(Command command, Json params, CallBack callback, std::string_view handlerKey = {},
                 OnReturnCallBack onReturn = {});
    // Calls and removes the handler stored under the key, if any.
    void CallHandler(std::string_view handlerKey, const Json* value);
    void ProductListReply(int ret, const Json* value);
};

} // namespace app
