#include "catalogue/CatalogueTemplates.h"

#include "catalogue/PanelSerach.h"
#include "catalogue/ProductItem.h"
#include "catalogue/SubmitInputField.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "models/DownLoadTip.h"
#include "shell/MSGrid.h"
#include "shell/RoundRect.h"
#include "shell/SessionHub.h"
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

// The search panel: the box and cancel along the top, the history chips flowing below. The chip
// template and the text inside it take the width of the word; the grid wraps them into rows.
void BuildPanelSerach(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta({1800, 900});
    root.AddComponent<engine::Image>()->color = Color::white();
    auto* panel = root.AddComponent<PanelSerach>();
    // Developer words that show the app's logs.
    panel->passwords = {{"#modelerrlog", "log/modelerrlog"},
                        {"#httplog", "log/httplog"},
                        {"#modelloadlog", "log/modelloadlog"}};

    SceneObject& box = Child(root, "InputField", {1300, 120}, {-200, 350}, {0.95f, 0.95f, 0.95f, 1});
    box.GetComponent<engine::Image>()->raycastTarget = true;
    panel->inputfile = box.AddComponent<SubmitInputField>();

    SceneObject& cancel = Child(root, "Button_Cancle", {300, 120}, {700, 350}, {0.9f, 0.9f, 0.9f, 1});
    cancel.GetComponent<engine::Image>()->raycastTarget = true;
    panel->Button_Cancle = cancel.AddComponent<engine::Button>();
    auto* caption = TemplateChild(cancel, "Text", {300, 120}).AddComponent<engine::Text>();
    caption->text = SessionHub::Language("cancle");
    caption->fontSize = 40;
    caption->alignment = engine::TextAnchor::MiddleCenter;
    caption->raycastTarget = false;

    SceneObject& grid = TemplateChild(root, "Grid", {1700, 0}, {-850, 250});
    engine::RectTransform::Of(grid).SetPivot({0, 1});
    panel->msGrid = grid.AddComponent<MSGrid>();
    panel->msGrid->spacingx = 30;
    panel->msGrid->spacingy = 30;

    SceneObject& chip = Child(grid, "Button_Tip", {0, 90}, {0, 0}, {0.93f, 0.93f, 0.93f, 1});
    engine::RectTransform::Of(chip).SetPivot({0, 1});
    chip.GetComponent<engine::Image>()->raycastTarget = true;
    panel->Button_Tip = chip.AddComponent<engine::Button>();
    chip.AddComponent<RoundRect>()->_RoundRadius = 0.5f;
    auto* row = chip.AddComponent<engine::HorizontalLayoutGroup>();
    row->padding = {40, 40, 0, 0};
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    chip.AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    chip.AddComponent<engine::LayoutElement>()->preferredHeight = 90;
    SceneObject& label = TemplateChild(chip, "Text", {0, 90});
    auto* text = label.AddComponent<engine::Text>();
    text->fontSize = 36;
    text->color = {0.2f, 0.2f, 0.2f, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    label.AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    chip.SetActive(false);
}

} // namespace

void RegisterCatalogueTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/ProductItem", BuildProductItem);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/Panel_Sreach", BuildPanelSerach);
}

} // namespace app
