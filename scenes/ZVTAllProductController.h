#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "session/ProductItemData.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace app {

class ProductsController;

// Turns the product picked in the catalogue into a placed product of the room: a clone of the
// tile's record goes under a fixed point of the view (or to the free-look centres), replaces the
// selected product, gets its placeholder, and is queued for its model once its description came.
class ZVTAllProductController : public engine::Component {
  public:
    static constexpr float kRayDistance = 100;
    // Rows added per frame of the wall walk grow by this many pixels.
    static constexpr int kWalkStep = 50;

    // Scene-set.
    engine::Ref<ProductsController> productsController;
    engine::LayerMask layerMask_Ground;
    engine::LayerMask layerMask_Wall;
    engine::LayerMask layerMask_Ceiling;
    // The menu's warning line (the menu's NoFloorWarning); without it the warning is only logged.
    std::function<void(const std::string&)> NoFloorWarning;
    // Pixels of the main camera's target texture, origin at the bottom left; z is 0.
    engine::Vector3 screenpointer;
    // The record being added: a clone of the tile's.
    std::shared_ptr<ProductItemData> productItemData;

    // The catalogue closed: obj is the picked ProductItem* or empty.
    void Return(const std::any& obj);
    // Places productItemData by a ray through screenpointer (or at a free-look centre) and makes its
    // placeholder; the placeholder, or none when no surface lay under the point.
    engine::Transform* CreateProduct(engine::LayerMask mask);
    // Walks the ray up the view a row per frame until it meets a wall, then places the product.
    engine::Routine MoveAndCreatProduct(engine::LayerMask mask);
    // The description request's completion for the product of that uid: queues its model once its
    // placeholder exists (a wall walk still running keeps it until then).
    void OnDescribed(std::int64_t uid, const ProductItemData& filled);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RequestDescription(const std::shared_ptr<ProductItemData>& record);
    // The placeholder's record takes the description and goes to the model queue, unless the
    // placeholder is gone, its description timer ran out or the description brought no units (the
    // timer then removes the product).
    static void Queue(std::int64_t uid, const ProductItemData& filled);
    void ListenForFirstTip();

    // Wall walks still running, by uid, with the description if it came meanwhile.
    std::map<std::int64_t, std::optional<ProductItemData>> walking;
};

} // namespace app
