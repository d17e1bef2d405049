/*
 * Declares a test host whose answers and call log are plain public fields: a test sets the answers
 * before the tested code asks and reads the log afterwards. There is no lock, so calls and reads
 * must not overlap across threads.
 */
#pragma once

#include "engine/host/HostActivity.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A host activity for tests: gives the canned answers below and records every call with its
// arguments. It is the current activity while it lives.
class RecordingHost : public engine::host::HostActivity {
  public:
    // Equality goes field by field, so a log can be compared with literal entries such as
    // {"Getlanguage", {}}.
    struct Call {
        std::string method;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };

    RecordingHost();
    ~RecordingHost() override;
    // A copy would put the previous host back a second time when it is destroyed.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    std::optional<std::string> serverAddress;
    std::optional<std::string> interfaceData;
    std::optional<std::string> language;
    std::optional<std::string> exifInfo;
    std::optional<std::string> texturePath;

    std::vector<Call> calls;

    std::optional<std::string> GetServerAddress() override;
    std::optional<std::string> GetInterfaceData() override;
    std::optional<std::string> Getlanguage() override;
    std::optional<std::string> GetEXIFInfo(const std::string& photoPath) override;
    std::optional<std::string> GetTexturePath() override;
    void Tolka_RecordVelmor(const std::string& record) override;
    void showAlbumPhoto(const std::string& picturePath) override;
    void GetDesignScheme(const std::string& argument) override;
    void Finish() override;

  private:
    // Not owned. The destructor makes it current again, so it has to outlive this object.
    engine::host::HostActivity* previous;
};

} // namespace testing_support
