#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "session/ProductItemData.h"

namespace app {

// The room's floor as placed products stand on it: a product's High is its bottom's height above
// the floor, in cm at the scene scale.
class RoomFloor {
  public:
    // The scene scale (world units per metre); 1 once the application quits.
    static float SceneScale();
    // The y of the room outline's first point; 0 without an outline.
    static float Y();
    // How far the product's pivot stands above its bottom: a ceiling product's pivot is its top.
    static float PivotAboveBottom(const ProductItemData& record);
    // The product's bottom point under its pivot; the pivot for a product without a record.
    static engine::Vector3 BottomOf(const engine::Transform& product);
};

} // namespace app
