#pragma once

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "session/SessionRecord.h"

#include <memory>
#include <string>

namespace app {

class DataManager;

// The start-up of a design session, run on its hub: reads the host's record again, offers the
// local draft, and opens the scene the record asks for through the requests and downloads that
// scene needs. A start-up that cannot go on shows the warning panel and lets the user leave. The
// hub's members of the same names forward here; routines run on the hub, so they end with it.
class SessionStartup {
  public:
    using Json = SessionRecord::Json;

    explicit SessionStartup(DataManager& hub) : hub(hub) {}

    void Run();
    void LoadScene();
    engine::Routine LoadScene(int SceneIndex);
    engine::Routine LoadLocalTexture(std::string path);
    engine::Routine LoadTexture(std::string path);
    void InitData(const Json* reply);
    void ConfigCameraData();
    void ConfigDefultBackground();
    void ErrorCodeReturnWarning(int code);

    // A picture GET with the start-up's time-out. Sets failure, or picture (none when the reply
    // holds no picture).
    static engine::Routine GetPicture(std::string address, std::string& failure,
                                      std::shared_ptr<const engine::Sprite>& picture);

  private:
    // Seconds of real time the AR start waits for the preselected product's description.
    static constexpr float kDescriptionWait = 60;

    void OfferLocalData(const std::string& draft);
    void RestoreLocalData(const std::string& draft);
    void LoadARProduct();
    engine::Routine DescribeARProduct();
    // The warning panel under the UI root, the loading veil hidden and the back key on, so the user
    // can leave a start-up that cannot go on.
    void ShowWarning();
    void EnableBackKey();

    DataManager& hub;
};

} // namespace app
