#pragma once

#include "engine/core/Component.h"

namespace app {

// A block of a stacked list whose height follows its content.
class BaseScroolViewItem : public engine::Component {
  public:
    float height = 0;

    // Computes height from the block's content.
    virtual void InitHight() = 0;
};

} // namespace app
