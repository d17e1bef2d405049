#pragma once

#include "engine/core/Component.h"

namespace app {

// The count of a loading scene without a veil: it follows the session hub's held scene load and
// lets the scene activate once it reaches 100.
class Loading : public engine::Component {
  public:
    int curProgressVaule = 0;
    int progressVaule = 0;

  protected:
    void Update() override;
};

} // namespace app
