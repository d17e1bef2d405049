#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// "Unknown", "Handheld", "Console" or "Desktop".
std::string_view DeviceTypeName(DeviceType type);

// What the system shows and sends about the device. Read from the machine once (the identifier is
// made for this installation and kept in the data folder); tests replace it.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Unknown;
    std::string deviceUniqueIdentifier;

    // What Current gives until Set replaces it.
    static DeviceInfo FromMachine();
    static DeviceInfo Current();
    static void Set(DeviceInfo info);
};

} // namespace engine
