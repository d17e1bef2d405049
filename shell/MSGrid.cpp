/*
 * Places chips along a running x and y after a wait; SortItem merely starts the routine, so width
 * and height keep their earlier results until OnSortFinish is called.
 */
#include "shell/MSGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace app {

void MSGrid::SortItem() {
    StartRoutine(Sort());
}

engine::Routine MSGrid::Sort() {
    co_await engine::Seconds{0.5};
    Layout();
    if (OnSortFinish) OnSortFinish();
}

// The wrap test counts the trailing spacing, so a chip that would fit exactly without it
// starts a new row.
void MSGrid::Layout() {
    width = engine::RectTransform::Of(*gameObject()).rect().width;
    float x = 0;
    float y = 0;
    int rows = 1;
    float itemHeight = 0;
    for (const engine::LayoutElement* element :
         gameObject()->GetComponentsInChildren<engine::LayoutElement>()) {
        // The search covers the grid's own object too, which must not be moved as a chip.
        if (element->gameObject() == gameObject()) continue;
        const float w = element->preferredWidth;
        const float h = element->preferredHeight;
        itemHeight = h;
        float end = x + w + spacingx;
        // At width 100 and spacing 10, chips of 40 and 40 end at 50 and 100 and share a row; a
        // second chip of 45 would end at 105 and wraps.
        if (end > width) {
            ++rows;
            x = 0;
            end = w + spacingx;
            y -= h + spacingy;
        }
        element->transform()->localPosition = {x, y, 0};
        x = end;
    }
    // Takes the last chip's height for all rows, so chips are expected to be equally high.
    height = static_cast<float>(rows) * (itemHeight + spacingy);
}

} // namespace app
