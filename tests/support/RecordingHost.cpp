/*
 * Answers host calls from the canned fields and logs each call in one list, so a test can compare
 * order and arguments together. Construction makes the object current and keeps the host it
 * replaced; destruction puts that one back, so nested hosts must end in the reverse order of their
 * creation.
 */
#include "tests/support/RecordingHost.h"

namespace testing_support {

RecordingHost::RecordingHost() : previous(engine::host::SetCurrent(this)) {}
RecordingHost::~RecordingHost() {
    engine::host::SetCurrent(previous);
}

std::optional<std::string> RecordingHost::GetServerAddress() {
    calls.push_back({"GetServerAddress", {}});
    // An answer the test left unset goes back as an empty optional, and the call is recorded all
    // the same.
    return serverAddress;
}

std::optional<std::string> RecordingHost::GetInterfaceData() {
    calls.push_back({"GetInterfaceData", {}});
    return interfaceData;
}

std::optional<std::string> RecordingHost::Getlanguage() {
    calls.push_back({"Getlanguage", {}});
    return language;
}

std::optional<std::string> RecordingHost::GetEXIFInfo(const std::string& photoPath) {
    calls.push_back({"GetEXIFInfo", {photoPath}});
    return exifInfo;
}

std::optional<std::string> RecordingHost::GetTexturePath() {
    calls.push_back({"GetTexturePath", {}});
    return texturePath;
}

void RecordingHost::Tolka_RecordVelmor(const std::string& record) {
    calls.push_back({"Tolka_RecordVelmor", {record}});
}
void RecordingHost::showAlbumPhoto(const std::string& picturePath) {
    calls.push_back({"showAlbumPhoto", {picturePath}});
}
void RecordingHost::GetDesignScheme(const std::string& argument) {
    calls.push_back({"GetDesignScheme", {argument}});
}
void RecordingHost::Finish() {
    calls.push_back({"Finish", {}});
}

} // namespace testing_support
