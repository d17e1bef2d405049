#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

// Base of the undo records. A record does not know how to undo itself: its maker hands it the undo
// and the redo callbacks with the values they need, and the record calls the right one.
class RevocationBehaviour {
  public:
    virtual ~RevocationBehaviour() = default;

    std::string description; // a fixed label per record kind, never read

    virtual void ExecuteRevocation() {}
    virtual void ExecuteRecover() {}

  protected:
    // Onto the scene's history, clearing its redo list; dropped when the scene keeps none.
    static void Push(std::shared_ptr<RevocationBehaviour> record);

    // A missing callback does nothing.
    template <class Action, class... Values> static void Call(const Action& action, Values... values) {
        if (action) action(values...);
    }
};

// A product added from the catalogue. Callbacks get the product, or none once it is destroyed.
class CreateNewProductBehaviour : public RevocationBehaviour {
  public:
    using Action = std::function<void(engine::Transform* newProduct)>;

    engine::Ref<engine::Transform> newProduct;
    Action recover_action;
    Action revocation_action;

    static std::shared_ptr<CreateNewProductBehaviour> Init(engine::Transform* newProduct, Action undo,
                                                           Action redo);

    void ExecuteRevocation() override { Call(revocation_action, newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, newProduct.get()); }
};

// A product replaced by another. Both callbacks get (old, new), either none once destroyed.
class ReplaceBehaviour : public RevocationBehaviour {
  public:
    using Action = std::function<void(engine::Transform* oldProduct, engine::Transform* newProduct)>;

    engine::Ref<engine::Transform> oldProduct;
    engine::Ref<engine::Transform> newProduct;
    Action recover_action;
    Action revocation_action;

    static std::shared_ptr<ReplaceBehaviour> Init(engine::Transform* oldProduct,
                                                  engine::Transform* newProduct, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, oldProduct.get(), newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, oldProduct.get(), newProduct.get()); }
};

// A selection change by a tap or by the placed-products list. Callbacks get (old, new), either none.
class SelectBehaviour : public RevocationBehaviour {
  public:
    using Action = std::function<void(engine::Transform* oldProduct, engine::Transform* newProduct)>;

    engine::Ref<engine::Transform> oldProduct;
    engine::Ref<engine::Transform> newProduct;
    Action recover_action;
    Action revocation_action;

    static std::shared_ptr<SelectBehaviour> Init(engine::Transform* oldProduct, engine::Transform* newProduct,
                                                 Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, oldProduct.get(), newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, oldProduct.get(), newProduct.get()); }
};

// A deselection. Callbacks get the product that was selected, or none once it is destroyed.
class CancelSelectBehaviour : public RevocationBehaviour {
  public:
    using Action = std::function<void(engine::Transform* selectedProduct)>;

    engine::Ref<engine::Transform> selectedProduct;
    Action recover_action;
    Action revocation_action;

    static std::shared_ptr<CancelSelectBehaviour> Init(engine::Transform* selectedProduct, Action undo,
                                                       Action redo);

    void ExecuteRevocation() override { Call(revocation_action, selectedProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, selectedProduct.get()); }
};

// A product's height changed. Callbacks get (product, old, new): heights in cm of its bottom above
// the floor; the product is none once destroyed.
class HighChangedBehaviour : public RevocationBehaviour {
  public:
    using Action = std::function<void(engine::Transform* product, int oldPosition, int newPosition)>;

    engine::Ref<engine::Transform> product;
    int oldPosition = 0;
    int newPosition = 0;
    Action recover_action;
    Action revocation_action;

    static std::shared_ptr<HighChangedBehaviour> Init(engine::Transform* product, int oldPosition,
                                                      int newPosition, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, product.get(), oldPosition, newPosition); }
    void ExecuteRecover() override { Call(recover_action, product.get(), oldPosition, newPosition); }
};

} // namespace app
