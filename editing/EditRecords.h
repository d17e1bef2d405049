#pragma once

#include "engine/core/Transform.h"

namespace app {

// The undo records of finished edits, each pushed with the undo and redo the edit kind always has,
// acting through the scene's ProductsController. A product that is hidden, gone or no longer placed
// is never selected by them.

// A tap or the placed-products list changed the selection from oldProduct to newProduct.
void RecordSelect(engine::Transform* oldProduct, engine::Transform* newProduct);
// The selection was cancelled; selectNoneFirst: undo clears the selection before selecting the
// product again (the cancel button), otherwise it selects it directly (a tap beside the products).
void RecordCancelSelect(engine::Transform* product, bool selectNoneFirst);
// The product's height went from oldHigh to newHigh cm. Undo and redo act on that product while it
// is placed: through the height slider when it is the selection, else by lifting it directly.
void RecordHighChange(engine::Transform* product, int oldHigh, int newHigh);

} // namespace app
