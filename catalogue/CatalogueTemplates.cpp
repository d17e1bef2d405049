#include "catalogue/CatalogueTemplates.h"

#include "catalogue/ProductItem.h"
#include "catalogue/ProductPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "models/DownLoadTip.h"
#include "shell/MScrollView.h"
#include "shell/MToggle.h"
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

// An element stretched over its parent but for the given insets (left, bottom, right, top).
SceneObject& Band(SceneObject& parent, std::string name, float left, float bottom, float right, float top,
                  Color fill) {
    SceneObject& band = Child(parent, std::move(name), {0, 0}, {0, 0}, fill);
    engine::RectTransform& rect = engine::RectTransform::Of(band);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({-(left + right), -(bottom + top)});
    rect.SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
    return band;
}

// A labelled button of the given size, anchored to the parent's top edge.
engine::Button& TopButton(SceneObject& parent, std::string name, std::string label, Vector2 size, float x,
                          float y, Color fill) {
    SceneObject& object = Child(parent, std::move(name), size, {x, -y}, fill);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    object.GetComponent<engine::Image>()->raycastTarget = true;
    auto* text = Child(object, "Text", size, {0, 0}, kClear).AddComponent<engine::Text>();
    text->fontSize = 26;
    text->color = {0.2f, 0.2f, 0.2f, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->text = std::move(label);
    return *object.AddComponent<engine::Button>();
}

// The catalogue: tabs and close button on top, the category chip and the chip rows below them,
// then the tile grid with its loading, empty and end notices; the sub-panel holder covers it all.
void BuildProductPanel(SceneObject& root) {
    constexpr Color kBar{0.96f, 0.96f, 0.96f, 1};
    constexpr Color kChip{0.9f, 0.9f, 0.9f, 1};
    constexpr float kHeader = 260;
    Band(root, "Background", 0, 0, 0, 0, Color::white()).GetComponent<engine::Image>()->raycastTarget = true;
    auto* panel = root.AddComponent<ProductPanel>();
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});

    SceneObject& top = Band(root, "Top", 0, 0, 0, 0, kClear);
    engine::Button& library = TopButton(top, "Btn_Productlibrary", "", {180, 70}, -330, 50, kBar);
    panel->Btn_Productlibrary = library.gameObject()->AddComponent<MToggle>();
    panel->Btn_Productlibrary->button = &library;
    panel->Btn_Customized = &TopButton(top, "Btn_Customized", "", {180, 70}, -130, 50, kBar);
    panel->Btn_Collection = &TopButton(top, "Btn_Collection", "", {180, 70}, 70, 50, kBar);
    panel->Btn_UseHistory = &TopButton(top, "Btn_UseHistory", "", {180, 70}, 270, 50, kBar);
    panel->Button_Search = &TopButton(top, "Button_Search", "", {70, 70}, 410, 50, kChip);
    panel->Button_Close = &TopButton(top, "Button_Close", "X", {70, 70}, 490, 50, kChip);

    panel->BtnFunction = TopButton(top, "BtnFunction", "", {240, 60}, -300, 130, kChip).gameObject();
    Child(*panel->BtnFunction, "Image", {44, 44}, {-90, 0}, Color::white());
    panel->Filteritems = &Band(root, "Filteritems", 0, 0, 0, 0, kClear);
    panel->Filteritems->SetActive(false);
    panel->FilteritemsTwo = &Band(root, "FilteritemsTwo", 0, 0, 0, 0, kClear);

    SceneObject& view = Band(root, "ScrollRect_Product", 0, 0, 0, kHeader, kClear);
    view.AddComponent<engine::Image>()->color = kClear; // takes the drags between tiles
    SceneObject& content = Child(view, "Content", {0, 0}, {0, 0}, kClear);
    engine::RectTransform& contentRect = engine::RectTransform::Of(content);
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    auto* grid = content.AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kTile;
    grid->spacing = {20, 20};
    grid->constraintCount = 4;
    content.AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = &engine::RectTransform::Of(view);
    scroll->content = &contentRect;
    panel->ScrollRect_Product = view.AddComponent<MScrollView>();
    panel->ScrollRect_Product->limit = kTile.y;
    panel->ProductControler = content.transform();

    panel->LoadPanel = &Child(view, "LoadPanel", {400, 60}, {0, 0}, kBar);
    engine::RectTransform::Of(*panel->LoadPanel).SetAnchorMin({0.5f, 0});
    engine::RectTransform::Of(*panel->LoadPanel).SetAnchorMax({0.5f, 0});
    panel->EmptyObject = &Child(view, "EmptyObject", {400, 200}, {0, 0}, kBar);
    panel->NoMoreObject = &Child(view, "NoMoreObject", {400, 60}, {0, 0}, kChip);
    engine::RectTransform::Of(*panel->NoMoreObject).SetAnchorMin({0.5f, 0});
    engine::RectTransform::Of(*panel->NoMoreObject).SetAnchorMax({0.5f, 0});
    panel->LoadPanel->SetActive(false);
    panel->EmptyObject->SetActive(false);
    panel->NoMoreObject->SetActive(false);
    SceneObject& back = Child(view, "toTop", {80, 80}, {0, 0}, kChip);
    engine::RectTransform::Of(back).SetAnchorMin({1, 0});
    engine::RectTransform::Of(back).SetAnchorMax({1, 0});
    engine::RectTransform::Of(back).SetAnchoredPosition({-60, 60});
    back.GetComponent<engine::Image>()->raycastTarget = true;
    panel->toTop = back.AddComponent<engine::Button>();
    back.SetActive(false);

    SceneObject& holder = Band(root, "PrefabController", 0, 0, 0, 0, kClear);
    panel->PrefabController = holder.transform();
    holder.SetActive(false);
}

} // namespace

void RegisterCatalogueTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/ProductItem", BuildProductItem);
    engine::Resources::RegisterTemplate(std::string(ProductPanel::kTemplate), BuildProductPanel);
}

} // namespace app
