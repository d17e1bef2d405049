#pragma once

#include "framework/utils/DateTime.h"
#include "framework/utils/NuboUtils.h"

#include <optional>
#include <string>
#include <vector>

namespace Nubo {

enum class ConnectionType { Intranet = 0, PublicTest = 1, Official = 2 };
enum class PayVersion { Free = 0, Paid = 1 };

// The framework's configuration asset "config". The member values are the record's defaults.
struct Config {
    std::string GameName;
    int GameCode = 0;
    std::string version_number;
    std::string gameVersion;
    int publishchannel = 1000;
    int platform = 0;
    std::vector<std::string> platforms{"iOS", "iPhone", "iPad", "Android"};
    int payVersion = static_cast<int>(PayVersion::Free);
    int channel = 0;
    std::vector<std::string> channels{"Test", "AppStore", "GooglePlay"};
    int connection_type = static_cast<int>(ConnectionType::Intranet);
    std::vector<std::string> IntranetServer, PublicServer, OfficialServer;
    std::vector<std::string> IntranetFileServer, PublicFileServer, OfficialFileServer;
    std::vector<std::string> IntranetRecordKey, PublicRecordKey, OfficialRecordKey;
    std::string localFilePath;
    std::vector<std::string> writeFileFolderList, syncFileFolderPath;
    std::string languageFIlePath;
    int language = 0;
    std::vector<std::string> languages{"ch", "en", "jp"};
    bool showDebugInfo = false;
    bool showConsole = false;

    // The built-in resource "config", or none when it is missing or not a JSON object.
    static std::optional<Config> loadConfigFromLocal();

    // localFilePath = the persistent data folder followed by "/".
    void RefreshLocalFilePath();
    // GameName.version_number.(platform+1).(channel+1).(language+1).yyyyMMdd of today's local date.
    void RefreshGameVersion();
    void RefreshGameVersion(Utils::DateTime today);

    static const std::vector<Utils::Field<Config>>& Fields();
};

} // namespace Nubo
