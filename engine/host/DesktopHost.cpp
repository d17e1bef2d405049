/*
 * Stands in for a native host on the desktop. The server map and session answers go through
 * ReadFile, which logs a failure and gives none, while the other answers do not touch the disk.
 * Requests from the 3D part have no effect of their own: they are stored or counted until the
 * desktop app reads them through the accessors.
 */
#include "engine/host/DesktopHost.h"

#include "engine/core/Debug.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace engine::host {
namespace {

// The whole file, or none with an error naming what was missing.
std::optional<std::string> ReadFile(const std::string& path, const char* what) {
    if (path.empty()) {
        Debug::LogError(std::string("desktop host: no ") + what + " file was given");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // reported as unreadable too.
    if (!in || !(text << in.rdbuf())) {
        Debug::LogError(std::string("desktop host: cannot read the ") + what + " file " + path);
        return std::nullopt;
    }
    return text.str();
}

} // namespace

DesktopHost::DesktopHost(std::string sessionFile, std::string serverMapFile, std::string languageIndex)
    : sessionFile(std::move(sessionFile)), serverMapFile(std::move(serverMapFile)),
      languageIndex(std::move(languageIndex)) {}

std::optional<std::string> DesktopHost::GetServerAddress() {
    return ReadFile(serverMapFile, "server map");
}
std::optional<std::string> DesktopHost::GetInterfaceData() {
    return ReadFile(sessionFile, "session");
}
std::optional<std::string> DesktopHost::Getlanguage() {
    return languageIndex;
}
std::optional<std::string> DesktopHost::GetEXIFInfo(const std::string&) {
    return "0";
}
std::optional<std::string> DesktopHost::GetTexturePath() {
    return std::nullopt;
}

void DesktopHost::Tolka_RecordVelmor(const std::string& record) {
    records.push_back(record);
}

void DesktopHost::showAlbumPhoto(const std::string& picturePath) {
    photos.push_back(picturePath);
}

void DesktopHost::GetDesignScheme(const std::string&) {
    // The number of requests is kept and the argument is dropped.
    ++designSchemes;
}

void DesktopHost::Finish() {
    // Sets a flag and stops nothing; the app has to look at finishRequested.
    finished = true;
}

} // namespace engine::host
