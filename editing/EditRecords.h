#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

// The undo records of finished edits, each pushed with the undo and redo the edit kind always has,
// acting through the scene's ProductsController. A product that is destroyed is left alone, and one
// that is hidden or no longer placed is never selected by them.

// A tap or the placed-products list changed the selection from oldProduct to newProduct.
void RecordSelect(engine::Transform* oldProduct, engine::Transform* newProduct);
// The selection was cancelled; selectNoneFirst: undo clears the selection before selecting the
// product again (the cancel button), otherwise it selects it directly (a tap beside the products).
void RecordCancelSelect(engine::Transform* product, bool selectNoneFirst);
// The product's height went from oldHigh to newHigh cm. Undo and redo act on that product while it
// is placed: through the height slider when it is the selection, else by lifting it directly.
void RecordHighChange(engine::Transform* product, int oldHigh, int newHigh);
// A copy was made and placed; undo hides it and deselects, redo shows it without selecting it.
void RecordCopy(engine::Transform* copy);
// A product added from the catalogue finished loading.
void RecordCreateNew(engine::Transform* product);
// newProduct finished loading in place of oldProduct.
void RecordReplace(engine::Transform* oldProduct, engine::Transform* newProduct);
// A turn between two world rotations; no record when they are equal.
void RecordRotate(engine::Transform* product, engine::Quaternion oldrot, engine::Quaternion newrot);
// A size or brightness percentage changed from oldScale to newScale; apply sets the property named by
// description on the product given to it. Undo and redo apply it to this record's product while
// that product is placed, whatever is selected then.
void RecordScaleChange(engine::Transform* product, int oldScale, int newScale, std::string description,
                       std::function<void(engine::Transform* product, int value)> apply);
// A move between two world positions; undo and redo also select the product again.
void RecordMove(engine::Transform* product, engine::Vector3 oldPosition, engine::Vector3 newPosition);
// Delete all took these products (the loaded ones, in list order) out of the room; redo takes out
// exactly these again, leaving products placed since.
void RecordDeleteAll(std::vector<engine::Ref<engine::Transform>> products);
// The product was deleted; undo shows, appends and selects it again.
void RecordDelete(engine::Transform* product);

} // namespace app
