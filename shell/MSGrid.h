#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>

namespace app {

// Lays out chips of varying width in rows, left to right, wrapping at the grid's width. The
// chips are the active elements below the grid with a preferred size (engine::LayoutElement).
class MSGrid : public engine::Component {
  public:
    // Results of the last layout.
    float width = 0;
    float height = 0;
    float spacingx = 0;
    float spacingy = 0;
    std::function<void()> OnSortFinish;

    // Lays the grid out after half a second, when the chips have taken their sizes, then calls
    // OnSortFinish.
    void SortItem();

  private:
    engine::Routine Sort();
    void Layout();
};

} // namespace app
