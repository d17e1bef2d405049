/*
 * Loads the configuration record from a JSON resource and fills in the values derived at run time.
 * Loading yields a new record, so the refresh methods have to run on it afterwards. The version
 * text is put together from other members and goes stale when one of them changes.
 */
#include "framework/Config.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/resources/Resources.h"

namespace Nubo {

using Utils::Field;

// Pairs each listed name with a pointer to its member, so generic code can reach members by name.
// The table is built on the first call and shared afterwards; a new member needs a row here to be
// found through it.
const std::vector<Field<Config>>& Config::Fields() {
    static const std::vector<Field<Config>> fields{
        {"GameName", &Config::GameName},
        {"GameCode", &Config::GameCode},
        {"version_number", &Config::version_number},
        {"gameVersion", &Config::gameVersion},
        {"publishchannel", &Config::publishchannel},
        {"platform", &Config::platform},
        {"platforms", &Config::platforms},
        {"payVersion", &Config::payVersion},
        {"channel", &Config::channel},
        {"channels", &Config::channels},
        {"connection_type", &Config::connection_type},
        {"IntranetServer", &Config::IntranetServer},
        {"PublicServer", &Config::PublicServer},
        {"OfficialServer", &Config::OfficialServer},
        {"IntranetFileServer", &Config::IntranetFileServer},
        {"PublicFileServer", &Config::PublicFileServer},
        {"OfficialFileServer", &Config::OfficialFileServer},
        {"IntranetRecordKey", &Config::IntranetRecordKey},
        {"PublicRecordKey", &Config::PublicRecordKey},
        {"OfficialRecordKey", &Config::OfficialRecordKey},
        {"localFilePath", &Config::localFilePath},
        {"writeFileFolderList", &Config::writeFileFolderList},
        {"syncFileFolderPath", &Config::syncFileFolderPath},
        {"languageFIlePath", &Config::languageFIlePath},
        {"language", &Config::language},
        {"languages", &Config::languages},
        {"showDebugInfo", &Config::showDebugInfo},
        {"showConsole", &Config::showConsole},
    };
    return fields;
}

std::optional<Config> Config::loadConfigFromLocal() {
    const std::optional<std::string> text = engine::Resources::LoadText("config");
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the object
    // test below like valid JSON of another kind.
    const auto table = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!table.is_object()) return std::nullopt;
    // Keys the asset leaves out keep the record's defaults.
    Config config;
    Utils::NuboUtils::setValueByHashtable(config, table, false, false);
    return config;
}

void Config::RefreshLocalFilePath() {
    localFilePath = engine::Paths::PersistentDataPath() + "/";
}

void Config::RefreshGameVersion() {
    RefreshGameVersion(Utils::DateTime::Now());
}

void Config::RefreshGameVersion(Utils::DateTime today) {
    const std::string date = today.ToString("yyyyMMdd");
    // The three indices are written counting from 1: "Demo", "1.2", platform 3, channel 2 and
    // language 1 give "Demo.1.2.4.3.2." followed by the date. A gameVersion read from the asset is
    // overwritten.
    gameVersion = GameName + "." + version_number + "." + std::to_string(platform + 1) + "." +
                  std::to_string(channel + 1) + "." + std::to_string(language + 1) + "." + date;
}

} // namespace Nubo
