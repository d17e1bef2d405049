#pragma once

#include <optional>
#include <string>
#include <type_traits>

namespace engine::host {

// The calls the 3D part makes on the native host's current activity. Synchronous, main thread;
// an empty result is the host's "none".
class HostActivity {
  public:
    virtual ~HostActivity() = default;

    // JSON object text with the server addresses and the record key.
    virtual std::optional<std::string> GetServerAddress() = 0;
    // JSON object text of the session record.
    virtual std::optional<std::string> GetInterfaceData() = 0;
    // The language index as decimal text: 1 English, 2 Chinese.
    virtual std::optional<std::string> Getlanguage() = 0;
    // Text naming the photo's orientation.
    virtual std::optional<std::string> GetEXIFInfo(const std::string& photoPath) = 0;
    virtual std::optional<std::string> GetTexturePath() = 0;
    // The usage record as JSON text.
    virtual void Tolka_RecordVelmor(const std::string& record) = 0;
    virtual void showAlbumPhoto(const std::string& picturePath) = 0;
    virtual void GetDesignScheme(const std::string& argument) = 0;
    // Ends the 3D part and hands control back to the host.
    virtual void Finish() = 0;
};

// The activity calls go to; none when the 3D part runs outside a host. Not owned.
HostActivity* Current();
// Returns the previous activity.
HostActivity* SetCurrent(HostActivity* activity);

// Makes a host call, or skips it when no activity can be reached: the call's empty result then.
template <class Call> auto CallHost(Call&& call) -> std::invoke_result_t<Call, HostActivity&> {
    using Result = std::invoke_result_t<Call, HostActivity&>;
    HostActivity* activity = Current();
    if (!activity) {
        return Result();
    }
    return call(*activity);
}

} // namespace engine::host
