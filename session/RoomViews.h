#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One selectable choice of a house option (wall, floor, curtain variant).
struct SubMaxFile {
    std::string index; // the choice key
    std::optional<std::string> icon;
    std::optional<std::string> name;
    bool defult = false; // the current choice
};

// The stored room's views and background choice, read from the camera-setting reply: the cameras of
// its views and its outline go into the scene state, the chosen house options pick the background.
class RoomViews {
  public:
    using Json = nlohmann::ordered_json;

    // The camera-setting reply; none until it arrives and after the session ends.
    std::optional<Json> val;
    // House-option name -> chosen choice key, and "camera" -> the current view key.
    std::map<std::string, std::string> dic_Wall_Floor_Curtain;
    // Views of the stored room, numbered 1 to camera_Count.
    int camera_Count = 1;
    // File path of the current background.
    std::string backgroundPath;

    // The camera of one view.
    void ConfigCameraData(const std::string& camaeraIndex);
    // Room outline, height and scale.
    void ConfigPointers();
    // The background for the current choice; empty for a room type outside both families.
    std::string GetBackgroundPath();
    // The background with option key set to val; kept only with changeIndex.
    std::string ChangeBackgroundPath(const std::string& key, const std::string& val, bool changeIndex);
    // Backgrounds of the next and previous view (wrapping around); the choice stays.
    std::string GetTheNextbackgroundPath();
    std::string GetTheLastbackgroundPath();
    // The choices of a house option; none when the reply has no such option.
    std::optional<std::vector<SubMaxFile>> LoadSign(const std::string& s);

  protected:
    // Why a stored view cannot be shown; empty when it can.
    static std::string ViewFault(const Json* view);
    // The reply's camera-setting part; none before a reply.
    const Json* Camerset() const;
    // The chosen key of a house option, or "camera"; empty when there is none.
    std::string Choice(const std::string& key) const;
    // The camera of one view from the reply.
    void ApplyView(const Json& view);
};

} // namespace app
