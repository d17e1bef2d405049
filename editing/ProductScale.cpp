/*
 * Turns a record's percentages and the scene scale into a product's local scale.
 */
#include "editing/ProductScale.h"

#include "editing/RoomFloor.h"

namespace app {

void ApplyProductScale(engine::Transform& product, const ProductItemData& record) {
    // Scale 150 and Length 200 in a scene scale of 1 give 3 along x.
    const float k = RoomFloor::SceneScale() * static_cast<float>(record.Scale) / 100.0f;
    product.localScale =
        engine::Vector3(k * static_cast<float>(record.Length), k * static_cast<float>(record.Heigth),
                        k * static_cast<float>(record.Width)) /
        100.0f;
}

} // namespace app
