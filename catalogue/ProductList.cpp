/*
 * Groups the products placed in the room by picture, name and id, and turns each group into one
 * row. Create makes the list object, and Start has InitProducLtist count the room into a local
 * Groups, which it hands to InstantiateItem_classify once per class, so the order of those calls
 * is the order of the sections. The rows hold references to the products, not copies, and the
 * close button destroys the whole list.
 */
#include "catalogue/ProductList.h"

#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "shell/UIRoot.h"

#include <algorithm>
#include <string>

namespace app {

ProductList* ProductList::Create(engine::Transform* parent) {
    engine::SceneObject* object = engine::Resources::Instantiate(kTemplate, parent);
    auto* productList = object ? object->GetComponent<ProductList>() : nullptr;
    if (!productList) {
        engine::Debug::LogError("ProductList: no list could be made from \"" + std::string(kTemplate) + "\"");
        if (object) engine::Destroy(object);
    }
    return productList;
}

void ProductList::Start() {
    InitProducLtist();
    if (!closebutton) return;
    closebutton->onClick.Add([self = engine::Ref<ProductList>(this)] {
        if (!self) return;
        engine::Destroy(self->gameObject());
        if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(true);
    });
}

void ProductList::InitProducLtist() {
    for (const engine::Ref<ProductListItem>& row : list)
        if (row) engine::Destroy(row->gameObject());
    list.clear();

    Groups groups;
    if (const ProductsController* controller = ProductsController::Instance()) {
        for (const engine::Ref<engine::Transform>& product : controller->products) {
            const auto* info = product ? product->GetComponent<ProductsInfo>() : nullptr;
            if (!info || !info->productItemData) continue;
            const ProductItemData& record = *info->productItemData;
            Key key{record.imageSrc, record.name, record.id};
            // A linear search keeps the groups in the order they were first met, which a sorted
            // map would not. Products A, B, A give A with conut 2 and two targets, then B with
            // conut 1.
            const auto known = std::find_if(groups.begin(), groups.end(),
                                            [&key](const auto& group) { return group.first == key; });
            if (known == groups.end()) {
                groups.push_back({std::move(key), ItemData{1, {product}}});
            } else {
                ++known->second.conut;
                known->second.targets.push_back(product);
            }
        }
    }
    if (Tip) Tip->SetActive(groups.empty());
    for (const std::string_view classify : {"8", "1", "2"})
        InstantiateItem_classify(groups, classify);
}

void ProductList::InstantiateItem_classify(const Groups& groups, std::string_view classify) {
    if (!producLtistItem) return;
    engine::SceneObject& source = *producLtistItem->gameObject();
    for (const auto& [key, group] : groups) {
        // The class is not part of the key, so the first product alone decides the section of its
        // whole group. A group whose first product is gone or has no record gets no row.
        const engine::Transform* first = group.targets.front().get();
        const auto* info = first ? first->GetComponent<ProductsInfo>() : nullptr;
        if (!info || !info->productItemData || info->productItemData->classify != classify) continue;
        engine::SceneObject* copy = engine::Instantiate(source, source.transform()->parent());
        auto* row = copy->GetComponent<ProductListItem>();
        // The row is filled while still hidden, as a copy of the hidden template, and shown only
        // afterwards.
        row->InitData(key.name, group.conut, key.imageSrc, group.targets, gameObject());
        list.emplace_back(row);
        copy->SetActive(true);
    }
}

} // namespace app
