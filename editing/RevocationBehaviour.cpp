/*
 * Builds the undo records. Apart from an unchanged rotation, each Init fills a new record with the
 * edit's values and ends in Store, which sets the callbacks and label and hands the record to the
 * scene's history through Push. Neither callback runs here: Init notes an edit and does not
 * perform it. The history later calls ExecuteRevocation or ExecuteRecover, which pass the kept
 * values to the matching callback. Fields are set before Store, because pushing already raises the
 * history's events.
 */
#include "editing/RevocationBehaviour.h"

#include "editing/RevocationCantroller.h"

namespace app {

void RevocationBehaviour::Push(std::shared_ptr<RevocationBehaviour> record) {
    // True empties the redo list, whose records were undone from a state the new edit has left.
    // Without a history the record is not kept here, yet Init still returns it.
    if (RevocationCantroller* history = RevocationCantroller::Instance())
        history->AddRevocationBehaviours(std::move(record), true);
}

std::shared_ptr<CancelSelectBehaviour> CancelSelectBehaviour::Init(engine::Transform* selectedProduct,
                                                                   Action undo, Action redo) {
    auto record = std::make_shared<CancelSelectBehaviour>();
    record->selectedProduct = selectedProduct;
    return Store(record, std::move(undo), std::move(redo), "取消选中操作");
}

std::shared_ptr<CopyBehaviour> CopyBehaviour::Init(engine::Transform* copyProduct, Action undo, Action redo) {
    auto record = std::make_shared<CopyBehaviour>();
    record->copyProduct = copyProduct;
    return Store(record, std::move(undo), std::move(redo), "复制操作");
}

std::shared_ptr<CreateNewProductBehaviour> CreateNewProductBehaviour::Init(engine::Transform* newProduct,
                                                                           Action undo, Action redo) {
    auto record = std::make_shared<CreateNewProductBehaviour>();
    // Undo and redo share this one reference: if undo destroys the product, redo gets null and has
    // to manage without it.
    record->newProduct = newProduct;
    return Store(record, std::move(undo), std::move(redo), "新增操作");
}

// Both callbacks get the old product first and the new one second, so undo must itself go back
// from the second to the first.
std::shared_ptr<ReplaceBehaviour> ReplaceBehaviour::Init(engine::Transform* oldProduct,
                                                         engine::Transform* newProduct, Action undo,
                                                         Action redo) {
    auto record = std::make_shared<ReplaceBehaviour>();
    record->oldProduct = oldProduct;
    record->newProduct = newProduct;
    return Store(record, std::move(undo), std::move(redo), "替换操作");
}

// A null result also means that nothing was pushed and the redo list is untouched. By the limit
// given in the header, a turn of 0.1 degrees (dot product about 0.9999996) makes no record, while
// one of 0.2 degrees (about 0.9999985) does.
std::shared_ptr<RotateBehaviour> RotateBehaviour::Init(engine::Transform* product, engine::Quaternion oldrot,
                                                       engine::Quaternion newrot, Action undo, Action redo) {
    // The engine's equality: q and -q, the same rotation, count as equal too.
    if (oldrot == newrot) return nullptr;
    auto record = std::make_shared<RotateBehaviour>();
    record->product = product;
    record->oldrot = oldrot;
    record->newrot = newrot;
    return Store(record, std::move(undo), std::move(redo), "旋转物品操作");
}

// Equal old and new values are not filtered out as they are for rotations: they still take a place
// in the history and clear the redo list, so callers compare first if they want no such record.
std::shared_ptr<ScaleChangedBehaviour> ScaleChangedBehaviour::Init(engine::Transform* product, int oldScale,
                                                                   int newScale, Action undo, Action redo,
                                                                   std::string description) {
    auto record = std::make_shared<ScaleChangedBehaviour>();
    record->product = product;
    record->oldScale = oldScale;
    record->newScale = newScale;
    return Store(record, std::move(undo), std::move(redo), std::move(description));
}

std::shared_ptr<SelectBehaviour> SelectBehaviour::Init(engine::Transform* oldProduct,
                                                       engine::Transform* newProduct, Action undo,
                                                       Action redo) {
    auto record = std::make_shared<SelectBehaviour>();
    record->oldProduct = oldProduct;
    record->newProduct = newProduct;
    return Store(record, std::move(undo), std::move(redo), "选中操作");
}

std::shared_ptr<MoveProductBehaviour> MoveProductBehaviour::Init(engine::Transform* product,
                                                                 engine::Vector3 oldPosition,
                                                                 engine::Vector3 newPosition, Action undo,
                                                                 Action redo) {
    auto record = std::make_shared<MoveProductBehaviour>();
    record->product = product;
    record->oldPosition = oldPosition;
    record->newPosition = newPosition;
    return Store(record, std::move(undo), std::move(redo), "移动物品操作");
}

std::shared_ptr<DeleteAllBehaviour>
DeleteAllBehaviour::Init(std::vector<engine::Ref<engine::Transform>> delProduct, Action undo, Action redo) {
    auto record = std::make_shared<DeleteAllBehaviour>();
    // The record owns its own list, so later changes to the caller's list do not reach it; the
    // references in it do not keep the products alive.
    record->delProduct = std::move(delProduct);
    return Store(record, std::move(undo), std::move(redo), "清空操作");
}

std::shared_ptr<DeleteBehaviour> DeleteBehaviour::Init(engine::Transform* delProduct, Action undo,
                                                       Action redo) {
    auto record = std::make_shared<DeleteBehaviour>();
    record->delProduct = delProduct;
    return Store(record, std::move(undo), std::move(redo), "删除操作");
}

// A lift from 0 to 25 calls undo and redo alike with (product, 0, 25); undo has to apply the 0 and
// redo the 25.
std::shared_ptr<HighChangedBehaviour> HighChangedBehaviour::Init(engine::Transform* product, int oldPosition,
                                                                 int newPosition, Action undo, Action redo) {
    auto record = std::make_shared<HighChangedBehaviour>();
    record->product = product;
    record->oldPosition = oldPosition;
    record->newPosition = newPosition;
    return Store(record, std::move(undo), std::move(redo), "调整高度操作");
}

} // namespace app
