/*
 * A tap moves the one shared mark to this chip, then raises its category value through the
 * category manager.
 */
#include "catalogue/FuntctionItem.h"

#include "session/ProductCategoryManager.h"

namespace app {

engine::Ref<FuntctionItem>& FuntctionItem::Selected() {
    static engine::Ref<FuntctionItem> selected;
    return selected;
}

void FuntctionItem::Awake() {
    BindButton([self = engine::Ref<FuntctionItem>(this)] {
        if (self) self->OnClick();
    });
}

void FuntctionItem::Init(const functionItem& item) {
    g_functionItem = item;
    ShowName(item.name);
}

void FuntctionItem::OnClick() {
    engine::Ref<FuntctionItem>& selected = Selected();
    // The earlier chip may belong to another block, so it is cleared through the shared reference.
    if (selected && selected.get() != this) selected->SetStatus(false);
    selected = this;
    SetStatus(true);
    auto& manager = ProductCategoryManager::Instance();
    if (manager.OnFunctionChange.empty()) return;
    std::string value;
    // A chip whose key is ALL announces its pkey instead. Without an item an empty value is still
    // raised.
    if (g_functionItem)
        value = g_functionItem->key == ProductConfig::ALL ? g_functionItem->pkey : g_functionItem->key;
    manager.OnFunctionChange.Raise(value);
}

} // namespace app
