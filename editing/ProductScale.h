#pragma once

#include "engine/core/Transform.h"
#include "session/ProductItemData.h"

namespace app {

// A placed product's local scale from its record: the scene scale x Scale / 100 x (Length, Heigth,
// Width) / 100 along its local x, y, z.
void ApplyProductScale(engine::Transform& product, const ProductItemData& record);

} // namespace app
