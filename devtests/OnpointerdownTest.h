#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace app {

// Counts the first touch's ends into t1 and its beginnings into t2.
class OnpointerdownTest : public engine::Component {
  public:
    // Scene-set.
    engine::Ref<engine::Text> t1;
    engine::Ref<engine::Text> t2;
    int i1 = 0;
    int i2 = 0;

  protected:
    void Update() override;
};

} // namespace app
