#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

#include <vector>

namespace app {

// The placed products of the editor or AR scene and the one selected among them.
class ProductsController : public engine::Component {
  public:
    // The controller of the current scene, or none.
    static ProductsController* Instance() { return s_instance.get(); }

    // Raised by every assignment of CurrentProduct with the new selection (or none).
    engine::Event<engine::Transform*> callback_currentProduct;

    // Wall-snapping state of the moving gestures; a new selection starts without it.
    bool adsorb = false;
    engine::Ref<engine::SceneObject> wallproduct_gameobject;

    // Scene-set: snapping on; taps and one-finger moves allowed (cleared while another owner has the
    // touches).
    bool use_Adsorb = true;
    bool execute = true;
    // Scene-set panels: the edit panel shown while a product is selected, the editor's main menu.
    engine::Ref<engine::SceneObject> panal_ProductsController;
    engine::Ref<engine::SceneObject> panel_Menu;
    // The floor grid shown during a move, made hidden by the editor scene.
    engine::Ref<engine::SceneObject> wangge;
    // Scene-set layers: placed products, the gizmos, the room's walls.
    engine::LayerMask objectLayer;
    engine::LayerMask jiaohuLayer;
    engine::LayerMask wallLayer;

    engine::Ref<engine::Transform> beforeProduct;
    // Every placed product in order of adding, loading ones included, hidden ones left out.
    std::vector<engine::Ref<engine::Transform>> products;

    engine::Transform* CurrentProduct() const { return currentProduct.get(); }
    // The only way to select (a product) or deselect (none).
    void SetCurrentProduct(engine::Transform* value);

    // Takes the product out of products, together with entries whose objects are gone.
    void RemoveProduct(const engine::Transform* product);

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Transform> currentProduct;

    static inline engine::Ref<ProductsController> s_instance;
};

} // namespace app
