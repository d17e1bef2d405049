#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace app {

// A banner placed in a scene that goes after a while, or hands the session back to the host.
class TitleWarning : public engine::Component {
  public:
    // How long the banner stays, in seconds despite its name.
    std::int32_t minutes = 1;

    // Waits `minutes` seconds, then removes the banner.
    engine::Routine StayMinutes();
    // Asks the host for its design scheme and finishes the session.
    void Mine();
};

} // namespace app
