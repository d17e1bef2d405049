#pragma once

#include "engine/ui/GridLayoutGroup.h"

namespace app {

// The chip grids of the filter blocks: rows of fixed-size chips, sized from the grid's template.
class ChipGrid {
  public:
    // The rows beyond the first that count chips fill, one row per full set of columns. A missing
    // grid counts as one column of empty cells.
    static int Rows(const engine::GridLayoutGroup* grid, int count);
    // The height of rows + 1 chip rows with the spacing between them.
    static float Height(const engine::GridLayoutGroup* grid, int rows);
};

} // namespace app
