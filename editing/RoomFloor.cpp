/*
 * Works out the floor's height and the point at a product's bottom from the scene's session data,
 * falling back to scale 1 and height 0 when there is no scene data.
 */
#include "editing/RoomFloor.h"

#include "editing/ProductsInfo.h"
#include "session/SceneDataController.h"

namespace app {

float RoomFloor::SceneScale() {
    const SceneDataController* scene = SceneDataController::Instance();
    return scene ? scene->scale : 1.0f;
}

float RoomFloor::Y() {
    const SceneDataController* scene = SceneDataController::Instance();
    return scene && !scene->pointers.empty() ? scene->pointers.front().y : 0.0f;
}

float RoomFloor::PivotAboveBottom(const ProductItemData& record) {
    // For type 2, a Size.z of 800 at scene scale 0.5 gives 800 * 0.5 / 1000 = 0.4; other types
    // count their pivot as the bottom.
    return record.productsType() == 2 ? record.Size.z * SceneScale() / 1000 : 0.0f;
}

engine::Vector3 RoomFloor::BottomOf(const engine::Transform& product) {
    const auto* info = product.GetComponent<ProductsInfo>();
    const ProductItemData* record = info ? info->productItemData.get() : nullptr;
    // Without product info or a record, the position is returned unchanged.
    return product.position() - engine::Vector3(0, record ? PivotAboveBottom(*record) : 0.0f, 0);
}

} // namespace app
