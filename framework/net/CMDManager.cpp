/*
 * Loads the table of network commands from a JSON text resource and finds entries by name and
 * subname. sharedManager reads the table on first use through FromJsonString, which checks each
 * row with the Read helpers, and getCMD searches the result.
 */
#include "framework/net/CMDManager.h"

#include "engine/resources/Resources.h"
#include "framework/log/NuboLog.h"
#include "framework/utils/JsonReader.h"

#include <nlohmann/json.hpp>

namespace Nubo {
namespace {

using Json = nlohmann::ordered_json;

// Leaves the field untouched on failure, so an optional key keeps its default. Nothing is
// converted: a number isn't taken as text.
bool Read(const Json& row, const char* key, std::string& field) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string()) return false;
    field = found->get<std::string>();
    return true;
}

// Only a JSON true or false counts; 1 or "true" is refused.
bool Read(const Json& row, const char* key, bool& field) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_boolean()) return false;
    field = found->get<bool>();
    return true;
}

} // namespace

std::optional<CMDManager> CMDManager::s_manager;

std::optional<CMDManager> CMDManager::FromJsonString(std::string_view text) {
    const Json json = JsonReader::Parse<Json>(text);
    const auto list = json.is_object() ? json.find("CMDList") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        NuboLog::LogError("CMDManage", NuboLog::Level_Nubo_Base,
                          "not a JSON object with the array \"CMDList\"");
        return std::nullopt;
    }
    CMDManager manager;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& row = (*list)[i];
        CMD cmd;
        // A row with a switch missing would send a command without credentials or in the clear.
        if (!row.is_object() || !Read(row, "name", cmd.name) || !Read(row, "subname", cmd.subname) ||
            !Read(row, "needCK", cmd.needCK) || !Read(row, "encrypt", cmd.encrypt)) {
            NuboLog::LogError("CMDManage", NuboLog::Level_Nubo_Base,
                              "row " + std::to_string(i) +
                                  " needs the texts name and subname and the switches needCK and encrypt");
            // One bad row rejects the whole table, including the good rows read before it.
            return std::nullopt;
        }
        // The result is ignored because the description is optional.
        Read(row, "desc", cmd.desc);
        manager.CMDList.push_back(std::move(cmd));
    }
    return manager;
}

const CMDManager* CMDManager::sharedManager() {
    // A failed load leaves s_manager empty, so each later call tries again and logs the error
    // again.
    if (!s_manager) {
        if (const std::optional<std::string> text = engine::Resources::LoadText("CMDManage"))
            s_manager = FromJsonString(*text);
        else
            NuboLog::LogError("CMDManage", NuboLog::Level_Nubo_Base, "the command table is missing");
    }
    return s_manager ? &*s_manager : nullptr;
}

// Returns the first match in table order, so a later duplicate is never found. The pointer refers
// into CMDList and holds only while that list is unchanged.
const CMD* CMDManager::getCMD(std::string_view name, std::string_view subName) const {
    for (const CMD& cmd : CMDList)
        if (cmd.name == name && cmd.subname == subName) return &cmd;
    return nullptr;
}

} // namespace Nubo
