/*
 * Fills one row of the list and, on each tap, makes one of the row's products the current one in
 * the room. InitData starts the picture's fetch, whose callback has ShowPicture look the texture
 * up in the shared cache by key. A tap asks NextTarget for a product still standing, switches
 * ProductsController to it and records the change from the old one.
 */
#include "catalogue/ProductListItem.h"

#include "editing/EditRecords.h"
#include "editing/ProductsController.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"

#include <string>
#include <utility>

namespace app {
namespace {

template <class T> engine::Ref<T> Part(const engine::SceneObject& row, std::string_view name) {
    engine::SceneObject* part = row.Find(name);
    return part ? part->GetComponent<T>() : nullptr;
}

// Still in the room: not destroyed and not hidden by a delete since the list was made.
bool Placed(const engine::Ref<engine::Transform>& product) {
    return product && product->gameObject()->activeSelf();
}

} // namespace

// To be called once per row: each call adds another listener to the button, and a tap would then
// step through the group more than once.
void ProductListItem::InitData(const std::string& name, int count, const std::string& picture,
                               std::vector<engine::Ref<engine::Transform>> products,
                               engine::SceneObject* root) {
    ItemName = Part<engine::Text>(*gameObject(), "ItemName");
    ItemNum = Part<engine::Text>(*gameObject(), "ItemNum");
    ItemPic = Part<engine::RawImage>(*gameObject(), "ItemPic");
    targets = std::move(products);
    mroot = root;
    if (ItemName) ItemName->text = name;
    if (ItemNum) ItemNum->text = "x" + std::to_string(count);
    ResourceTool::Create("imagezip_" + picture)
        ->GetResource(
            picture, ResourceType::ImageZip,
            [self = engine::Ref<ProductListItem>(this)](const std::string& key) {
                // The fetch may end after the list was closed, so the row is reached through a
                // reference that is checked first.
                if (self) self->ShowPicture(key);
            },
            kPictureSize, kPictureSize, 500, nullptr, nullptr);
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add([self = engine::Ref<ProductListItem>(this)] {
            if (self) self->onClick();
        });
}

void ProductListItem::ShowPicture(const std::string& key) {
    const ResourceManager* cache = ResourceManager::Instance();
    if (!cache || !ItemPic) return;
    const auto found = cache->MTextures.find(key);
    // A failed download leaves nothing under the key: the row stays without a picture.
    if (found == cache->MTextures.end() || !found->second) return;
    const engine::Texture2D& texture = *found->second;
    ItemPic->texture = found->second;
    ItemPic->SetNativeSize();
    // The width is fixed and the height follows the picture's proportions: a 280 by 420 texture is
    // shown at 140 by 210. A texture of zero width keeps its native size, as there is nothing to
    // divide by.
    if (texture.width() > 0)
        engine::RectTransform::Of(*ItemPic->gameObject())
            .SetSizeDelta({static_cast<float>(kPictureSize), static_cast<float>(kPictureSize) *
                                                                 static_cast<float>(texture.height()) /
                                                                 static_cast<float>(texture.width())});
}

// Tries each product at most once, so a group that is wholly gone ends in null, and an empty one
// never reaches the modulo. With three targets and index 4, position 1 is tried; if that product
// is gone, index becomes 5, position 2 is returned and index is left at 6 for the next tap.
engine::Transform* ProductListItem::NextTarget() {
    const int count = static_cast<int>(targets.size());
    for (int tried = 0; tried < count; ++tried) {
        const engine::Ref<engine::Transform>& candidate = targets[static_cast<std::size_t>(index % count)];
        if (count > 1) ++index;
        if (Placed(candidate)) return candidate.get();
    }
    return nullptr;
}

void ProductListItem::onClick() {
    // A product deleted since the list opened is skipped; a row left without one does nothing.
    engine::Transform* target = NextTarget();
    if (!target) return;
    // The size is the group's when the list was made, so a row of two with one deleted keeps the
    // list open. The list closes even if the product is already current.
    if (targets.size() == 1 && mroot) engine::Destroy(mroot.get());
    ProductsController* controller = ProductsController::Instance();
    if (!controller) return;
    engine::Transform* old = controller->CurrentProduct();
    if (old == target) return;
    controller->SetCurrentProduct(nullptr);
    controller->SetCurrentProduct(target);
    RecordSelect(old, target);
}

} // namespace app
