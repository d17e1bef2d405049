#include "catalogue/CatalogueTemplates.h"

#include "catalogue/ProductItem.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "models/DownLoadTip.h"
#include "shell/ShellTemplates.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr Vector2 kTile{250, 320};
constexpr Vector2 kPicture{250, 250};
constexpr Vector2 kPictureCentre{0, 35};
constexpr Color kClear{0, 0, 0, 0};

// A centred element of the given size at position from its parent's centre, filled with a colour
// unless it is clear.
SceneObject& Child(SceneObject& parent, std::string name, Vector2 size, Vector2 position, Color fill) {
    SceneObject* child = &TemplateChild(parent, std::move(name), size, position);
    if (fill.a > 0) {
        auto* image = child->AddComponent<engine::Image>();
        image->color = fill;
        image->raycastTarget = false;
    }
    return *child;
}

// The tile: the picture over its placeholder, the name below, the not-for-sale badge at the top
// left, the custom badge at the top right, and in download mode the progress bar and the AR badge
// at the picture's foot.
void BuildProductItem(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta(kTile);
    root.AddComponent<engine::Image>()->color = Color::white(); // takes the tile's taps
    root.AddComponent<engine::Button>();
    auto* tile = root.AddComponent<ProductItem>();

    tile->zhanwei = &Child(root, "zhanwei", kPicture, kPictureCentre, {0.88f, 0.88f, 0.88f, 1});
    SceneObject& picture = Child(root, "RawImage", kPicture, kPictureCentre, kClear);
    tile->image = picture.AddComponent<engine::RawImage>();
    tile->image->raycastTarget = false;

    auto* name = Child(root, "Text_Name", {kTile.x, 60}, {0, -130}, kClear).AddComponent<engine::Text>();
    name->fontSize = 28;
    name->color = {0.2f, 0.2f, 0.2f, 1};
    name->alignment = engine::TextAnchor::MiddleCenter;
    name->raycastTarget = false;
    tile->tname = name;

    tile->feiMaiPin = &Child(root, "feiMaiPin", {70, 32}, {-85, 140}, {0.85f, 0.3f, 0.25f, 1});
    tile->Custom = &Child(root, "Custom", {70, 32}, {85, 140}, {0.25f, 0.45f, 0.85f, 1});
    tile->feiMaiPin->SetActive(false);
    tile->Custom->SetActive(false);

    SceneObject& progress = Child(root, "DownTip", {kPicture.x, 16}, {0, -82}, {0.8f, 0.8f, 0.8f, 1});
    SceneObject& fill = Child(progress, "Fill", {kPicture.x, 16}, {0, 0}, {0.2f, 0.7f, 0.4f, 1});
    tile->DownTip = progress.AddComponent<DownLoadTip>();
    tile->DownTip->TipImage = fill.GetComponent<engine::Image>();
    progress.SetActive(false);

    SceneObject& ar = Child(root, "Button_AR", {60, 60}, {90, -40}, {0.2f, 0.7f, 0.4f, 1});
    tile->Button_AR = ar.AddComponent<engine::Button>();
    ar.SetActive(false);
}

} // namespace

void RegisterCatalogueTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/ProductItem", BuildProductItem);
}

} // namespace app
