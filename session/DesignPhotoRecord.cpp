/*
 * Gathers a design from the running session and turns it into the JSON of the save request.
 * FromSession reads the ids from the data hub and the room from the scene controller, skipping
 * whichever does not exist, then takes over the caller's name, application and products. ToJson
 * only reads the record, so fields can be changed between the two calls. The record holds pointers
 * to the product data, which must stay alive until ToJson returns.
 */
#include "session/DesignPhotoRecord.h"

#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"

#include <utility>

namespace app {
namespace {

using Json = DesignPhotoRecord::Json;

Json SelectEntry(const PlacedProduct& product) {
    // Dereferenced without a test: a product with null data must not reach the record.
    const ProductItemData& data = *product.data;
    Json entry = {
        {"position", CameraSettingData::ConvertPositionL2R(product.position)},
        {"rotation", CameraSettingData::ConvertRotaionL2R(product.eulerAngles)},
        {"zoom", CameraSettingData::ConvertVector3THashtableZ(product.localScale)},
        {"id", data.id},
        {"name", data.name},
        {"type", data.type},
        {"brand_id", data.brand_id},
        {"brightness", DesignPhotoRecord::kBrightness},
        {"brightness_n", data.Brightness},
        {"scale_value",
         {{"long", data.Length}, {"width", data.Width}, {"height", data.Heigth}, {"scale", data.Scale}}}};
    // An spu has the key even without an order, then with the empty text; other types lack it.
    if (data.type == "spu") entry["bomorder"] = data.order() ? *data.order() : Json("");
    return entry;
}

} // namespace

DesignPhotoRecord DesignPhotoRecord::FromSession(std::string name, std::string application,
                                                 std::vector<PlacedProduct> products) {
    DesignPhotoRecord record;
    if (const DataManager* hub = DataManager::Instance()) {
        record.design_photo_id = hub->slide_page_id;
        record.user_id = hub->user_id;
    }
    // Without a scene the initialisers in the struct stand: size 0 by 0, floor "board", light from
    // "top".
    if (const SceneDataController* scene = SceneDataController::Instance()) {
        record.camersetting_id = scene->_id;
        record.type = scene->cameraset_type;
        record.floorTexture = scene->floorTexture;
        record.light_direction = scene->light_direction;
        const engine::Texture2D* picture = scene->background ? scene->background->texture.get() : nullptr;
        // The casts make a width of 1920 go out as 1920.0; a missing background or texture gives
        // 0.0 for both.
        record.pagesetting = {{"width", picture ? static_cast<double>(picture->width()) : 0.0},
                              {"height", picture ? static_cast<double>(picture->height()) : 0.0}};
    }
    record.name = std::move(name);
    record.application = std::move(application);
    record.products = std::move(products);
    return record;
}

Json DesignPhotoRecord::ToJson() const {
    Json select = Json::object();
    // The uid is the key, so of two products with the same uid the later replaces the earlier.
    for (const PlacedProduct& product : products)
        select[std::to_string(product.data->uid)] = SelectEntry(product);
    return {{"design_photo_id", design_photo_id},
            {"clone_id", ""},
            {"data",
             {{"user_id", user_id},
              {"name", name},
              {"application", application},
              {"description", ""},
              {"camersetting_id", camersetting_id},
              {"type", type},
              {"pagesetting", pagesetting},
              {"entry_type", "vorn"},
              {"select", std::move(select)},
              {"floorTexture", floorTexture},
              {"light_direction", light_direction},
              {"all_brightness", "0"},
              {"house_option", {{"camera", "1"}}}}}};
}

} // namespace app
