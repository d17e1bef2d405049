#pragma once

#include "engine/host/HostActivity.h"

#include <string>
#include <vector>

namespace engine::host {

// The host of a desktop run: answers from files named at start and keeps what the 3D part asks of
// it, for the desktop app to report. Files are read at every call, as the phone host answers anew.
class DesktopHost : public HostActivity {
  public:
    // sessionFile: the session record (JSON); serverMapFile: the server map (JSON);
    // languageIndex: "1" English, "2" Chinese.
    DesktopHost(std::string sessionFile, std::string serverMapFile, std::string languageIndex);

    std::optional<std::string> GetServerAddress() override;
    std::optional<std::string> GetInterfaceData() override;
    std::optional<std::string> Getlanguage() override;
    // Desktop photos carry no turn.
    std::optional<std::string> GetEXIFInfo(const std::string& photoPath) override;
    // No texture path is handed over on the desktop.
    std::optional<std::string> GetTexturePath() override;
    void Tolka_RecordVelmor(const std::string& record) override;
    void showAlbumPhoto(const std::string& picturePath) override;
    void GetDesignScheme(const std::string& argument) override;
    void Finish() override;

    bool finishRequested() const { return finished; }
    int designSchemeRequests() const { return designSchemes; }
    // Usage records carry the record key: keep them out of logs.
    const std::vector<std::string>& usageRecords() const { return records; }
    const std::vector<std::string>& albumPhotos() const { return photos; }

  private:
    std::string sessionFile;
    std::string serverMapFile;
    std::string languageIndex;
    bool finished = false;
    int designSchemes = 0;
    std::vector<std::string> records;
    std::vector<std::string> photos;
};

} // namespace engine::host
