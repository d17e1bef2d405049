#pragma once

#include "engine/core/Component.h"
#include "shell/StringEnum.h"

#include <string>

namespace app {

// Changes scene: directly by name, or by running the start-up sequence again.
class LoadingController : public engine::Component {
  public:
    // The one created last; empty once it has gone with its scene.
    static LoadingController* Instance();

    // Loads the scene of that name at once, replacing the open scenes, without the veil.
    void SwitchToScene(MScene scene);
    // Restarts the start-up sequence one frame later; the text plays no part.
    void SwitchScene(const std::string& sceneName);

  protected:
    void Awake() override;

  private:
    engine::Routine GoToScene(std::string sceneName);
};

} // namespace app
