#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    template <class Action, class... Values> static void Call(const Action& action, const Values&... values) {
        if (action) action(values...);
    }
};

// The callbacks of a record kind, whose parameters are the kind's values in field order. Placed
// products reach them as none once destroyed.
template <class... Values> class RevocationRecord : public RevocationBehaviour {
  public:
    using Action = std::function<void(Values...)>;

    Action recover_action;
    Action revocation_action;

    void Addrevocation_action(Action action) { revocation_action = std::move(action); }
    void Addrecover_action(Action action) { recover_action = std::move(action); }

  protected:
    // The end of every Init: stores the callbacks and the label, then pushes the record.
    template <class Record>
    static std::shared_ptr<Record> Store(std::shared_ptr<Record> record, Action undo, Action redo,
                                         std::string label) {
        record->revocation_action = std::move(undo);
        record->recover_action = std::move(redo);
        record->description = std::move(label);
        Push(record);
        return record;
    }
};

// A deselection by the cancel button or by a tap beside the products.
class CancelSelectBehaviour : public RevocationRecord<engine::Transform*> {
  public:
    engine::Ref<engine::Transform> selectedProduct;

    static std::shared_ptr<CancelSelectBehaviour> Init(engine::Transform* selectedProduct, Action undo,
                                                       Action redo);

    void ExecuteRevocation() override { Call(revocation_action, selectedProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, selectedProduct.get()); }
};

// A copy of a placed product.
class CopyBehaviour : public RevocationRecord<engine::Transform*> {
  public:
    engine::Ref<engine::Transform> copyProduct;

    static std::shared_ptr<CopyBehaviour> Init(engine::Transform* copyProduct, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, copyProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, copyProduct.get()); }
};

// A product added from the catalogue.
class CreateNewProductBehaviour : public RevocationRecord<engine::Transform*> {
  public:
    engine::Ref<engine::Transform> newProduct;

    static std::shared_ptr<CreateNewProductBehaviour> Init(engine::Transform* newProduct, Action undo,
                                                           Action redo);

    void ExecuteRevocation() override { Call(revocation_action, newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, newProduct.get()); }
};

// A product replaced by another.
class ReplaceBehaviour : public RevocationRecord<engine::Transform*, engine::Transform*> {
  public:
    engine::Ref<engine::Transform> oldProduct;
    engine::Ref<engine::Transform> newProduct;

    static std::shared_ptr<ReplaceBehaviour> Init(engine::Transform* oldProduct,
                                                  engine::Transform* newProduct, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, oldProduct.get(), newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, oldProduct.get(), newProduct.get()); }
};

// A turn of a product, world rotations before and after.
class RotateBehaviour : public RevocationRecord<engine::Transform*, engine::Quaternion, engine::Quaternion> {
  public:
    engine::Ref<engine::Transform> product;
    engine::Quaternion oldrot;
    engine::Quaternion newrot;

    // An unchanged rotation (dot product above 0.999999) makes no record: none is returned.
    static std::shared_ptr<RotateBehaviour> Init(engine::Transform* product, engine::Quaternion oldrot,
                                                 engine::Quaternion newrot, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, product.get(), oldrot, newrot); }
    void ExecuteRecover() override { Call(recover_action, product.get(), oldrot, newrot); }
};

// A size or brightness percentage of a product; the label names the property.
class ScaleChangedBehaviour : public RevocationRecord<engine::Transform*, int, int> {
  public:
    engine::Ref<engine::Transform> product;
    int oldScale = 0;
    int newScale = 0;

    static std::shared_ptr<ScaleChangedBehaviour> Init(engine::Transform* product, int oldScale, int newScale,
                                                       Action undo, Action redo, std::string description);

    void ExecuteRevocation() override { Call(revocation_action, product.get(), oldScale, newScale); }
    void ExecuteRecover() override { Call(recover_action, product.get(), oldScale, newScale); }
};

// A selection change by a tap or by the placed-products list; either product may be none.
class SelectBehaviour : public RevocationRecord<engine::Transform*, engine::Transform*> {
  public:
    engine::Ref<engine::Transform> oldProduct;
    engine::Ref<engine::Transform> newProduct;

    static std::shared_ptr<SelectBehaviour> Init(engine::Transform* oldProduct, engine::Transform* newProduct,
                                                 Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, oldProduct.get(), newProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, oldProduct.get(), newProduct.get()); }
};

// A one-finger move of a product, world positions before and after.
class MoveProductBehaviour : public RevocationRecord<engine::Transform*, engine::Vector3, engine::Vector3> {
  public:
    engine::Ref<engine::Transform> product;
    engine::Vector3 oldPosition;
    engine::Vector3 newPosition;

    static std::shared_ptr<MoveProductBehaviour> Init(engine::Transform* product, engine::Vector3 oldPosition,
                                                      engine::Vector3 newPosition, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, product.get(), oldPosition, newPosition); }
    void ExecuteRecover() override { Call(recover_action, product.get(), oldPosition, newPosition); }
};

// Delete all: the products that had finished loading, in the order of the controller's list. The
// callbacks get the entries as kept, each reading none once its product is destroyed.
class DeleteAllBehaviour : public RevocationRecord<const std::vector<engine::Ref<engine::Transform>>&> {
  public:
    std::vector<engine::Ref<engine::Transform>> delProduct;

    static std::shared_ptr<DeleteAllBehaviour> Init(std::vector<engine::Ref<engine::Transform>> delProduct,
                                                    Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, delProduct); }
    void ExecuteRecover() override { Call(recover_action, delProduct); }
};

// A deleted product.
class DeleteBehaviour : public RevocationRecord<engine::Transform*> {
  public:
    engine::Ref<engine::Transform> delProduct;

    static std::shared_ptr<DeleteBehaviour> Init(engine::Transform* delProduct, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, delProduct.get()); }
    void ExecuteRecover() override { Call(recover_action, delProduct.get()); }
};

// A lift of a product: the height of its bottom above the floor in cm, before and after.
class HighChangedBehaviour : public RevocationRecord<engine::Transform*, int, int> {
  public:
    engine::Ref<engine::Transform> product;
    int oldPosition = 0;
    int newPosition = 0;

    static std::shared_ptr<HighChangedBehaviour> Init(engine::Transform* product, int oldPosition,
                                                      int newPosition, Action undo, Action redo);

    void ExecuteRevocation() override { Call(revocation_action, product.get(), oldPosition, newPosition); }
    void ExecuteRecover() override { Call(recover_action, product.get(), oldPosition, newPosition); }
};

} // namespace app
