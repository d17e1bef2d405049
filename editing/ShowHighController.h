#pragma once

#include "editing/RotAndHighController.h"
#include "engine/core/Transform.h"

namespace app {

// The height marker of the selected floor or ceiling product: a mark on the floor under it and,
// once its bottom is more than 5 cm up, an inner ring and a dashed line up to its bottom.
class ShowHighController : public RotAndHighController<ShowHighController> {
  public:
    // The marker, made from "Prefabs/XuXian" on first use and scaled by the scene scale; none when
    // the template cannot be built.
    static ShowHighController* Instance();
    // Puts the mark on the floor under the product.
    static Action Placing(engine::Transform* product);
    // Puts the mark under the product and shows the line and inner ring while the product is lifted.
    static Action Following(engine::Transform* product);
};

} // namespace app
