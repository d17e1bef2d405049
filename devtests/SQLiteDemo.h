#pragma once

#include "engine/core/Component.h"

#include <string>

namespace app {

// An empty GUI pass.
class SQLiteDemo : public engine::Component {
  public:
    std::string strcontont; // not read

  protected:
    void OnGUI() override {}
};

} // namespace app
