/*
 * Gives both lists the same scroll-end handler, which puts the new tiles under whichever list
 * called it.
 */
#include "devtests/AllProductController.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace app {

void AllProductController::Start() {
    // Each callback tests this reference first, so a call after the component is gone adds nothing
    // and returns false.
    const engine::Ref<AllProductController> self(this);
    for (const engine::Ref<MScrollView>& list : {ScrollRect_Product, ScrollRect_Record})
        if (list)
            list->OnScrollEnd = [self](engine::ScrollRect& scroll) {
                return self && self->AddElement(scroll);
            };
}

bool AllProductController::AddElement(engine::ScrollRect& list) {
    if (!ProductItem || !list.content) {
        engine::Debug::LogError("AllProductController: no tile or no list content");
        return false;
    }
    for (int k = 0; k < 10; ++k)
        engine::Instantiate(*ProductItem, list.content->transform());
    return false;
}

} // namespace app
