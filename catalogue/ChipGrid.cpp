/*
 * Sizes a chip block by integer division of its chip count.
 */
#include "catalogue/ChipGrid.h"

#include <algorithm>

namespace app {

int ChipGrid::Rows(const engine::GridLayoutGroup* grid, int count) {
    // Seven chips in three columns give 2: the partial row is dropped, and Height's extra row
    // covers it.
    return std::max(count, 0) / std::max(grid ? grid->constraintCount : 1, 1);
}

float ChipGrid::Height(const engine::GridLayoutGroup* grid, int rows) {
    if (!grid) return 0;
    return static_cast<float>(rows + 1) * grid->cellSize.y + static_cast<float>(rows) * grid->spacing.y;
}

} // namespace app
