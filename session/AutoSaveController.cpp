/*
 * Builds a draft of the design and writes it as JSON under a name derived from the user id.
 * SaveLocalDataFirst has to run before periodic saving works, since it sets begin; from then on
 * Update saves through placedProducts. Both ways share Draft for the identity and Write for the
 * file. ResetSaveData deletes that file but leaves begin as it is, so a running period writes a
 * new draft later.
 */
#include "session/AutoSaveController.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"

namespace app {
namespace {

std::optional<std::string> DraftName() {
    const DataManager* hub = DataManager::Instance();
    return hub ? DataManager::LocalDataName(hub->user_id) : std::nullopt;
}

} // namespace

void AutoSaveController::Awake() {
    s_instance = this;
}

void AutoSaveController::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // After a save at 100 s a frame at exactly 160 s still waits; the first one past it saves.
    if (!begin || now - m_time <= kPeriod) return;
    SaveLocalData();
    m_time = now;
}

LocalDataBean AutoSaveController::Draft() const {
    LocalDataBean draft;
    const DataManager* hub = DataManager::Instance();
    // Without a page id the draft is an "add" with a name that ends, on 5 March, in "--0305"; with
    // one it is an "update" and gets no name here.
    if (!hub || hub->slide_page_id.empty()) {
        draft.type = "add";
        draft.savename = (hub ? hub->getLanguageValue("draft") : std::string()) + "--" +
                         Nubo::Utils::DateTime::Now().ToString("MMdd");
        draft.slide_page_id = SceneDataController::Instance()->_id;
    } else {
        draft.type = "update";
        draft.slide_page_id = hub->slide_page_id;
    }
    return draft;
}

void AutoSaveController::SaveLocalData() {
    // Without the callback the draft is still written, with no products.
    const std::vector<PlacedProduct> placed =
        placedProducts ? placedProducts() : std::vector<PlacedProduct>();
    engine::Debug::Log("shuliang:" + std::to_string(placed.size()));
    LocalDataBean draft = Draft();
    // Placed products carry live scene transforms and are converted here; SaveLocalDataFirst
    // passes model values that already have the record's form.
    for (const PlacedProduct& product : placed)
        draft.products.push_back(Product::FromRecord(*product.data,
                                                     CameraSettingData::PositionL2R(product.position),
                                                     CameraSettingData::RotationL2R(product.eulerAngles),
                                                     CameraSettingData::SwapYZ(product.localScale)));
    Write(draft);
}

void AutoSaveController::SaveLocalDataFirst() {
    LocalDataBean draft = Draft();
    for (const ProductItemData& item : *CameraSettingData::Instace().LoginProductData)
        draft.products.push_back(
            Product::FromRecord(item, item.model_Position, item.model_angle, item.model_scale));
    Write(draft);
    m_time = engine::Time::realtimeSinceStartup();
    begin = true;
}

void AutoSaveController::ResetSaveData() {
    m_time = engine::Time::realtimeSinceStartup();
    if (const std::optional<std::string> name = DraftName()) ResourceManager::DeleteFile(*name);
}

void AutoSaveController::Write(const LocalDataBean& draft) const {
    const std::optional<std::string> name = DraftName();
    if (!name) {
        engine::Debug::LogError("the draft is not saved: the user id names no file in the data folder");
        return;
    }
    // The last argument escapes non-ASCII characters, so the file is plain ASCII.
    if (ResourceManager::WriteLocalData(*name, draft.ToJson().dump(-1, ' ', true)))
        engine::Debug::Log("the local draft is saved with " + std::to_string(draft.products.size()) +
                           " products");
}

} // namespace app
