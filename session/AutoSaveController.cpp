#include "session/AutoSaveController.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "session/CameraSettingData.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {
namespace {

std::optional<std::filesystem::path> DraftPath() {
    const DataManager* hub = DataManager::Instance();
    return hub ? DataManager::LocalDataPath(hub->user_id) : std::nullopt;
}

// Today as "MMdd".
std::string MonthDay() {
    const std::chrono::year_month_day date = Nubo::Utils::DateTime::Now().Date();
    char text[16];
    std::snprintf(text, sizeof text, "%02u%02u", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

} // namespace

void AutoSaveController::Awake() {
    s_instance = this;
}

void AutoSaveController::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    if (!begin || now - m_time <= kPeriod) return;
    SaveLocalData();
    m_time = now;
}

LocalDataBean AutoSaveController::Draft() const {
    LocalDataBean draft;
    const DataManager* hub = DataManager::Instance();
    if (!hub || hub->slide_page_id.empty()) {
        draft.type = "add";
        draft.savename = (hub ? hub->getLanguageValue("draft") : std::string()) + "--" + MonthDay();
        draft.slide_page_id = SceneDataController::Instance()->_id;
    } else {
        draft.type = "update";
        draft.slide_page_id = hub->slide_page_id;
    }
    return draft;
}

void AutoSaveController::SaveLocalData() {
    const std::vector<PlacedProduct> placed = placedProducts ? placedProducts() : std::vector<PlacedProduct>();
    engine::Debug::Log("shuliang:" + std::to_string(placed.size()));
    LocalDataBean draft = Draft();
    for (const PlacedProduct& product : placed)
        draft.products.push_back(Product::FromRecord(*product.data, CameraSettingData::PositionL2R(product.position),
                                                     CameraSettingData::RotationL2R(product.eulerAngles),
                                                     CameraSettingData::SwapYZ(product.localScale)));
    Write(draft);
}

void AutoSaveController::SaveLocalDataFirst() {
    LocalDataBean draft = Draft();
    for (const ProductItemData& item : *CameraSettingData::Instace().LoginProductData)
        draft.products.push_back(Product::FromRecord(item, item.model_Position, item.model_angle, item.model_scale));
    Write(draft);
    m_time = engine::Time::realtimeSinceStartup();
    begin = true;
}

void AutoSaveController::ResetSaveData() {
    m_time = engine::Time::realtimeSinceStartup();
    if (const std::optional<std::filesystem::path> path = DraftPath()) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
}

void AutoSaveController::Write(const LocalDataBean& draft) const {
    const std::optional<std::filesystem::path> path = DraftPath();
    if (!path) {
        engine::Debug::LogError("the draft is not saved: the user id names no file in the data folder");
        return;
    }
    const std::filesystem::path partial = path->string() + ".part";
    std::error_code error;
    std::filesystem::create_directories(path->parent_path(), error);
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << draft.ToJson().dump(-1, ' ', true);
        file.close();
        if (!file) {
            engine::Debug::LogError("the draft cannot be written to " + partial.filename().string() +
                                    ": the previous draft is kept");
            std::filesystem::remove(partial, error);
            return;
        }
    }
    std::filesystem::rename(partial, *path, error);
    if (error)
        engine::Debug::LogError("the draft cannot replace the previous one: " + error.message());
    else
        engine::Debug::Log("the local draft is saved with " + std::to_string(draft.products.size()) + " products");
}

} // namespace app
