/*
 * A tap stores the entry's key and parent key in the shared filter before raising the change, so
 * listeners already find them there.
 */
#include "catalogue/LiefStyleItem.h"

#include "session/ProductCategoryManager.h"

namespace app {

void LiefStyleItem::Awake() {
    BindButton([self = engine::Ref<LiefStyleItem>(this)] {
        if (self) self->OnClick();
    });
}

void LiefStyleItem::Init(const lifeStyleItem& e) {
    g_lifeStyleItem = e;
    ShowName(e.name);
    const auto& manager = ProductCategoryManager::Instance();
    // Without the empty-key test, a chip with no key could match a filter that has no lifestyle.
    SetStatus(!e.key.empty() && e.key == manager.LifeStyle() && e.pkey == manager.PLifeStyle());
}

void LiefStyleItem::OnClick() {
    auto& manager = ProductCategoryManager::Instance();
    if (!g_lifeStyleItem || manager.OnLifeStyleChange.empty()) return;
    manager.LifeStyle(g_lifeStyleItem->key);
    manager.PLifeStyle(g_lifeStyleItem->pkey);
    manager.OnLifeStyleChange.Raise({g_lifeStyleItem->pkey, g_lifeStyleItem->key});
}

} // namespace app
