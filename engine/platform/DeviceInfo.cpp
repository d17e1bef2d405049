/*
 * Builds a description of the host machine once and hands out copies of it. The first Current call
 * goes through FromMachine, which reads the model and host name and loads or creates the stored
 * identifier; later calls return the cached value. Set fills the same cache, so a Set before the
 * first Current keeps the machine from being read. One mutex guards the cache.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// First line of the first readable file, without surrounding blanks.
std::string FirstLine(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        std::ifstream in(file);
        std::string line;
        // A file that cannot be read or whose first line is blank is passed over, and the next
        // path is tried.
        if (in && std::getline(in, line)) {
            const auto first = line.find_first_not_of(" \t\r");
            const auto last = line.find_last_not_of(" \t\r");
            if (first != std::string::npos) {
                return line.substr(first, last - first + 1);
            }
        }
    }
    return "";
}

// A random identifier kept in the data folder: stable for the installation, and unlike the machine id
// it tells nothing about the host to whoever receives it.
std::string InstallationIdentifier() {
    const std::string file = Paths::PersistentDataPath() + "/device-id";
    std::string id = FirstLine({file.c_str()});
    // Only the length is checked: four parts of eight hex digits make 32 characters. Any other
    // length, including the empty result for a missing file, leads to a new identifier.
    if (id.size() == 32) {
        return id;
    }
    std::random_device random;
    id.clear();
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        id += part;
    }
    std::ofstream out(file, std::ios::trunc);
    // After a failed write the new identifier is still returned, but it lasts only as long as the
    // caller keeps it.
    if (!(out << id << '\n')) {
        Debug::LogError("cannot store the device identifier in " + file);
    }
    return id;
}

} // namespace

DeviceInfo DeviceInfo::FromMachine() {
    DeviceInfo info;
    info.deviceModel = FirstLine({"/sys/devices/virtual/dmi/id/product_name", "/proc/device-tree/model"});
    if (info.deviceModel.empty()) {
        info.deviceModel = "Unknown";
    }
    // The zeroed last byte is never offered to gethostname, so the name stays terminated even if
    // cut short.
    char host[256] = {};
    info.deviceName = gethostname(host, sizeof host - 1) == 0 ? host : "Unknown";
    info.deviceType = DeviceType::Desktop;
    info.deviceUniqueIdentifier = InstallationIdentifier();
    return info;
}

namespace {

std::mutex infoMutex;
std::optional<DeviceInfo> current;

} // namespace

std::string_view DeviceTypeName(DeviceType type) {
    switch (type) {
    case DeviceType::Handheld:
        return "Handheld";
    case DeviceType::Console:
        return "Console";
    case DeviceType::Desktop:
        return "Desktop";
    case DeviceType::Unknown:
        break;
    }
    return "Unknown";
}

DeviceInfo DeviceInfo::Current() {
    std::lock_guard lock(infoMutex);
    if (!current) {
        current = FromMachine();
    }
    return *current;
}

void DeviceInfo::Set(DeviceInfo info) {
    std::lock_guard lock(infoMutex);
    current = std::move(info);
}

} // namespace engine
