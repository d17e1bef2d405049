#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace app {

// Counters of requests sent and models instantiated, for the developer's overlay; other code
// increases them.
class DebugGUIManager : public engine::Component {
  public:
    // The one created last; empty once it has gone with its scene.
    static DebugGUIManager* Instance();

    std::int64_t jiekou = 0;
    std::int64_t shilihua = 0;

  protected:
    void Awake() override;
    // The two counters as labels at the right of the screen.
    void OnGUI() override;
};

} // namespace app
