#include "editing/RevocationBehaviour.h"

#include "editing/RevocationCantroller.h"

namespace app {

void RevocationBehaviour::Push(std::shared_ptr<RevocationBehaviour> record) {
    if (RevocationCantroller* history = RevocationCantroller::Instance())
        history->AddRevocationBehaviours(std::move(record), true);
}

std::shared_ptr<CreateNewProductBehaviour> CreateNewProductBehaviour::Init(engine::Transform* newProduct,
                                                                           Action undo, Action redo) {
    auto record = std::make_shared<CreateNewProductBehaviour>();
    record->newProduct = newProduct;
    record->revocation_action = std::move(undo);
    record->recover_action = std::move(redo);
    record->description = "新增操作";
    Push(record);
    return record;
}

std::shared_ptr<ReplaceBehaviour> ReplaceBehaviour::Init(engine::Transform* oldProduct,
                                                         engine::Transform* newProduct, Action undo,
                                                         Action redo) {
    auto record = std::make_shared<ReplaceBehaviour>();
    record->oldProduct = oldProduct;
    record->newProduct = newProduct;
    record->revocation_action = std::move(undo);
    record->recover_action = std::move(redo);
    record->description = "替换操作";
    Push(record);
    return record;
}

std::shared_ptr<SelectBehaviour> SelectBehaviour::Init(engine::Transform* oldProduct,
                                                       engine::Transform* newProduct, Action undo,
                                                       Action redo) {
    auto record = std::make_shared<SelectBehaviour>();
    record->oldProduct = oldProduct;
    record->newProduct = newProduct;
    record->revocation_action = std::move(undo);
    record->recover_action = std::move(redo);
    record->description = "选中操作";
    Push(record);
    return record;
}

std::shared_ptr<CancelSelectBehaviour> CancelSelectBehaviour::Init(engine::Transform* selectedProduct,
                                                                   Action undo, Action redo) {
    auto record = std::make_shared<CancelSelectBehaviour>();
    record->selectedProduct = selectedProduct;
    record->revocation_action = std::move(undo);
    record->recover_action = std::move(redo);
    record->description = "取消选中操作";
    Push(record);
    return record;
}

std::shared_ptr<HighChangedBehaviour> HighChangedBehaviour::Init(engine::Transform* product, int oldPosition,
                                                                 int newPosition, Action undo, Action redo) {
    auto record = std::make_shared<HighChangedBehaviour>();
    record->product = product;
    record->oldPosition = oldPosition;
    record->newPosition = newPosition;
    record->revocation_action = std::move(undo);
    record->recover_action = std::move(redo);
    record->description = "调整高度操作";
    Push(record);
    return record;
}

} // namespace app
