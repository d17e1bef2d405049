/*
 * Lays children out in fixed-size cells. The child and column counts give the size of the block of
 * cells; preferredSize adds the padding to it, and SetLayout places it in the inner area by the
 * alignment.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Cells and the gaps between them.
float Span(int cells, float cell, float gap) {
    // Three cells of 100 with gaps of 10 take 320.
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0;
}

int Rows(int children, int columns) {
    // Rounds up: 5 children in 2 columns take (5 + 1) / 2 = 3 rows.
    return (children + columns - 1) / columns;
}

} // namespace

int GridLayoutGroup::columns() const {
    // At least 1, because the row and cell calculations divide by it.
    return std::max(1, constraintCount);
}

Vector2 GridLayoutGroup::preferredSize() const {
    const int count = static_cast<int>(rectChildren().size());
    return {Span(columns(), cellSize.x, spacing.x) + static_cast<float>(padding.horizontal()),
            Span(Rows(count, columns()), cellSize.y, spacing.y) + static_cast<float>(padding.vertical())};
}

void GridLayoutGroup::SetLayout() {
    const auto children = rectChildren();
    const int count = static_cast<int>(children.size());
    // A single short row is aligned by the columns it fills, while preferredSize reserves them
    // all.
    const int used = std::min(columns(), count);
    const Vector2 needed(Span(used, cellSize.x, spacing.x),
                         Span(Rows(count, columns()), cellSize.y, spacing.y));
    const Vector2 inner = innerSize();
    const Vector2 fraction = alignment();
    const Vector2 start(static_cast<float>(padding.left) + (inner.x - needed.x) * fraction.x,
                        static_cast<float>(padding.top) + (inner.y - needed.y) * fraction.y);
    for (int i = 0; i < count; ++i) {
        // In 3 columns, child 5 lands in column 2 of row 1.
        const Vector2 cell(static_cast<float>(i % columns()), static_cast<float>(i / columns()));
        SetChild(*children[static_cast<std::size_t>(i)],
                 start + Vector2(cell.x * (cellSize.x + spacing.x), cell.y * (cellSize.y + spacing.y)),
                 cellSize);
    }
}

} // namespace engine
