#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, constraintCount columns wide, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int constraintCount = 2; // columns; fewer than one counts as one

    Vector2 preferredSize() const override;
    void SetLayout() override;

  private:
    int columns() const;
};

} // namespace engine
