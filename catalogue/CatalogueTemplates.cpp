/*
 * Builds the catalogue's UI templates in code, from the product tile to the filter pop-ups, search
 * panel and product lists. RegisterCatalogueTemplates hands the builders to engine::Resources
 * under path names. A builder takes a root object, adds elements and components to it, and stores
 * pointers to them in the fields of the component that drives the panel. Shared helpers do the
 * anchoring, and repeated items are built once as a template child to be copied. Child gives no
 * Image to a clear fill, so code that fetches the Image afterwards depends on a visible one.
 */
#include "catalogue/CatalogueTemplates.h"

#include "catalogue/BrandItem.h"
#include "catalogue/Filteritems.h"
#include "catalogue/FunctionGroup.h"
#include "catalogue/FuntctionItem.h"
#include "catalogue/LiefStyleItem.h"
#include "catalogue/LiefStyleItemGroup.h"
#include "catalogue/LiefStyleItemPanel.h"
#include "catalogue/PanelBrandLiefStyle.h"
#include "catalogue/PanelSelectFunction.h"
#include "catalogue/PanelSelectFunctionChild.h"
#include "catalogue/PanelSerach.h"
#include "catalogue/ProductItem.h"
#include "catalogue/ProductList.h"
#include "catalogue/ProductListItem.h"
#include "catalogue/ProductPanel.h"
#include "catalogue/RelatedGoods.h"
#include "catalogue/SubmitInputField.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "models/DownLoadTip.h"
#include "shell/MSGrid.h"
#include "shell/MScrollView.h"
#include "shell/MToggle.h"
#include "shell/RoundRect.h"
#include "shell/SessionHub.h"
#include "shell/ShellTemplates.h"

#include <string>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// The tile's parts are placed from its centre. The 250 high picture, centred at 35, spans -90 to
// 160 and so touches the tile's top edge; the 60 high name at -130 spans -160 to -100, which
// leaves 10 between the two.
constexpr Vector2 kTile{250, 320};
constexpr Vector2 kPicture{250, 250};
constexpr Vector2 kPictureCentre{0, 35};
constexpr Color kClear{0, 0, 0, 0};

// A centred element of the given size at position from its parent's centre, filled with a colour
// unless it is clear.
SceneObject& Child(SceneObject& parent, std::string name, Vector2 size, Vector2 position, Color fill) {
    // The Image exists only when the fill's alpha is above 0, so a caller that later fetches it
    // must pass a visible fill. Its raycastTarget starts off, so that decoration does not take
    // taps meant for what lies behind it; elements such as the search box turn it on again.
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
    // The placeholder is made first, with the same size and centre, so the picture is drawn over
    // it. A clear fill adds no Image here, which leaves the RawImage as the object's only graphic.
    SceneObject& picture = Child(root, "RawImage", kPicture, kPictureCentre, kClear);
    tile->image = picture.AddComponent<engine::RawImage>();
    tile->image->raycastTarget = false;

    auto* name = Child(root, "Text_Name", {kTile.x, 60}, {0, -130}, kClear).AddComponent<engine::Text>();
    name->fontSize = 28;
    name->color = {0.2f, 0.2f, 0.2f, 1};
    name->alignment = engine::TextAnchor::MiddleCenter;
    name->raycastTarget = false;
    tile->tname = name;

    // Both badges sit just inside the tile's corners: 70 wide at x -85, the left one reaches -120
    // of the tile's -125, and 32 high at y 140 it reaches 156 of 160. The right one mirrors it.
    // They start hidden.
    tile->feiMaiPin = &Child(root, "feiMaiPin", {70, 32}, {-85, 140}, {0.85f, 0.3f, 0.25f, 1});
    tile->Custom = &Child(root, "Custom", {70, 32}, {85, 140}, {0.25f, 0.45f, 0.85f, 1});
    tile->feiMaiPin->SetActive(false);
    tile->Custom->SetActive(false);

    // The bar is 16 high and centred at -82, so its lower edge is at -90, exactly the picture's
    // foot. A change to kPicture or kPictureCentre has to move it too.
    SceneObject& progress = Child(root, "DownTip", {kPicture.x, 16}, {0, -82}, {0.8f, 0.8f, 0.8f, 1});
    SceneObject& fill = Child(progress, "Fill", {kPicture.x, 16}, {0, 0}, {0.2f, 0.7f, 0.4f, 1});
    tile->DownTip = progress.AddComponent<DownLoadTip>();
    // The fill colour is opaque, so Child has given this object the Image that is fetched here. It
    // starts at the full width of the bar.
    tile->DownTip->TipImage = fill.GetComponent<engine::Image>();
    progress.SetActive(false);

    // Spans y -70 to -10 and so ends 4 above the progress bar, whose top is at -74; the two can
    // show together without overlapping.
    SceneObject& ar = Child(root, "Button_AR", {60, 60}, {90, -40}, {0.2f, 0.7f, 0.4f, 1});
    tile->Button_AR = ar.AddComponent<engine::Button>();
    ar.SetActive(false);
}

constexpr Vector2 kChip{220, 80};
constexpr Vector2 kChipSpacing{30, 30};
constexpr Vector2 kPopup{1080, 1500};
constexpr Color kTextGrey{0.19607843f, 0.19607843f, 0.19607843f, 1};

engine::Text& Label(SceneObject& parent, std::string name, Vector2 size, Vector2 position, int fontSize) {
    // A clear fill keeps Child from adding an Image, so the text is the only graphic of the
    // object.
    auto* text = Child(parent, std::move(name), size, position, kClear).AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = kTextGrey;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return *text;
}

engine::Button& TextButton(SceneObject& parent, std::string name, Vector2 size, Vector2 position,
                           Color fill) {
    SceneObject& object = Child(parent, std::move(name), size, position, fill);
    // The caption is a child as large as the button. Callers that need other words on it find it
    // again through GetComponentInChildren.
    Label(object, "Text", size, {0, 0}, 30);
    return *object.AddComponent<engine::Button>();
}

// A filter chip: a white background that takes the taps, with its text "lname".
template <class Chip> Chip& BuildChip(SceneObject& root) {
    // Added directly instead of through Child, which would switch raycastTarget off; the chip's
    // background has to receive the taps.
    root.AddComponent<engine::Image>()->color = Color::white();
    root.AddComponent<engine::Button>();
    // The label copies the root's size at this moment, so the root must have its final size before
    // BuildChip is called. A later resize of the chip does not reach the label.
    Label(root, "lname", engine::RectTransform::Of(root).sizeDelta(), {0, 0}, 28);
    // Added last, so the button and the label are already on the object for the chip component to
    // use; BrandItem, for one, binds the button in its Awake.
    return *root.AddComponent<Chip>();
}

template <class Chip> void BuildChipTemplate(SceneObject& root) {
    // The size comes before BuildChip because the label inside is sized from it.
    engine::RectTransform::Of(root).SetSizeDelta(kChip);
    BuildChip<Chip>(root);
}

// A grid of chips four columns wide, filled from the top left.
engine::GridLayoutGroup& ChipGridOf(SceneObject& grid) {
    // Four cells of 220 with three gaps of 30 take 970. The callers give their grid object the
    // same width from the same constants, so a change of the column count here has to be made
    // there as well.
    auto* layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = kChip;
    layout->spacing = kChipSpacing;
    layout->constraintCount = 4;
    return *layout;
}

// A vertical scroll view over a content anchored at its top.
engine::ScrollRect& Scroll(SceneObject& parent, Vector2 size, Vector2 position) {
    SceneObject& view = TemplateChild(parent, "Scroll", size, position);
    SceneObject& content = TemplateChild(view, "Content", {size.x, size.y});
    // Both vertical anchors and the pivot are at the top, so the content keeps its upper edge in
    // place and grows downwards when its height changes. With equal anchors its size delta is its
    // real size, at first that of the view.
    auto& rect = engine::RectTransform::Of(content);
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->content = &rect;
    return *scroll;
}

// A module page: the whole-module button over a scrolled stack of function blocks. The block
// template, hidden, is the content's first child: a title, the chip grid led by the "all" chip and
// the separator line.
PanelSelectFunctionChild& BuildFunctionPage(SceneObject& parent, std::string name) {
    SceneObject& page = TemplateChild(parent, std::move(name), {kPopup.x, 1200}, {0, -100});
    auto* child = page.AddComponent<PanelSelectFunctionChild>();
    // In the 1200 high page the button spans y 525 to 595, and the scroll view below, 1100 high
    // and centred at -50, begins at 500, so 25 stays free between them.
    child->btn_all = &TextButton(page, "btn_all", {kChip.x, 70}, {-380, 560}, Color::white());
    engine::ScrollRect& scroll = Scroll(page, {kPopup.x, 1100}, {0, -50});
    child->MScrollView = scroll.gameObject()->AddComponent<MScrollView>();

    // Built with no height of its own. The pivot at the top edge makes any height given later
    // extend downwards from the block's position.
    SceneObject& block = TemplateChild(*scroll.content->gameObject(), "FunctionGroup", {kPopup.x, 0});
    auto& blockRect = engine::RectTransform::Of(block);
    blockRect.SetAnchorMin({0.5f, 1});
    blockRect.SetAnchorMax({0.5f, 1});
    blockRect.SetPivot({0.5f, 1});
    child->FunctionGroup = block.AddComponent<FunctionGroup>();
    Label(block, "Tip", {kPopup.x - 80, 60}, {0, -50}, 32).alignment = engine::TextAnchor::MiddleLeft;
    // As wide as four chips and their gaps, 4 * 220 + 3 * 30 = 970, with no height yet. Once
    // anchored to the top, the -100 counts from the block's upper edge and leaves that strip to
    // the title.
    SceneObject& grid = TemplateChild(block, "Grid", {4 * kChip.x + 3 * kChipSpacing.x, 0}, {0, -100});
    auto& gridRect = engine::RectTransform::Of(grid);
    gridRect.SetAnchorMin({0.5f, 1});
    gridRect.SetAnchorMax({0.5f, 1});
    gridRect.SetPivot({0.5f, 1});
    ChipGridOf(grid);
    // The chip takes its size from TemplateChild before BuildChip runs, as the label inside needs
    // it.
    BuildChip<FuntctionItem>(TemplateChild(grid, "FuntctionItem", kChip));
    Child(block, "Line", {kPopup.x - 80, 2}, {0, 0}, {0.9f, 0.9f, 0.9f, 1});
    // Hidden because the block is a pattern to copy; a copy taken from it has to be activated
    // before it shows.
    block.SetActive(false);
    return *child;
}

// A module tab: a radio toggle whose on state shows its page.
MToggle& BuildTab(SceneObject& parent, std::string name, const std::string& label, Vector2 position,
                  PanelSelectFunctionChild& page) {
    // TextButton creates an empty caption, so the label is written into the child Text afterwards.
    engine::Button& button = TextButton(parent, std::move(name), {300, 90}, position, Color::white());
    auto* text = button.gameObject()->GetComponentInChildren<engine::Text>(true);
    text->text = label;
    auto* tab = button.gameObject()->AddComponent<MToggle>();
    tab->mToggleType = MToggleType::MustChooseOne;
    // The tab holds a pointer to its page, so the page must exist before the tab is built.
    tab->selectObject = {page.gameObject()};
    return *tab;
}

// The module and category pop-up: the current category's chip, the search and close buttons, the
// three module tabs and their pages.
void BuildPanelSelectFunction(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta(kPopup);
    root.AddComponent<engine::Image>()->color = Color::white();
    auto* panel = root.AddComponent<PanelSelectFunction>();

    // The top line is set out from the centre of the 1080 wide pop-up: this button spans x -500 to
    // -100, the search button 100 to 300 and the close button 440 to 520, inside the edge at 540.
    engine::Button& function = TextButton(root, "BtnFunction", {400, 80}, {-300, 700}, Color::white());
    // Child adds no Image for the clear fill, so the icon's Image is added here by hand, ready for
    // a picture.
    Child(*function.gameObject(), "Image", {60, 60}, {-160, 0}, kClear).AddComponent<engine::Image>();
    panel->BtnFunction = &function;
    panel->Button_Search = &TextButton(root, "Button_Search", {200, 80}, {200, 700}, Color::white());
    panel->Button_Close = &TextButton(root, "Button_Close", {80, 80}, {480, 700}, kClear);
    // A strip across the whole width along the bottom edge: 60 high at -720, it ends at -750, half
    // of the pop-up's 1500.
    panel->Button_Close_1 = &TextButton(root, "Button_Close_1", {kPopup.x, 60}, {0, -720}, kClear);

    // The pages come before the tabs because each tab is given its page. Their order here differs
    // from that of the tabs, which is set by position alone.
    panel->panelSelectFunctionChild_Customized = &BuildFunctionPage(root, "Page_Customized");
    panel->panelSelectFunctionChild_Furniture = &BuildFunctionPage(root, "Page_Furniture");
    panel->panelSelectFunctionChild_Ornaments = &BuildFunctionPage(root, "Page_Ornaments");
    // Three tabs of 300 at x -340, 0 and 340 leave gaps of 40 and span -490 to 490. They end at y
    // 535, above the pages, which begin at 500. The caption is read once, while the tab is built.
    panel->Toggle_Furniture = &BuildTab(root, "Toggle_Furniture", SessionHub::Language("allFurniture"),
                                        {-340, 580}, *panel->panelSelectFunctionChild_Furniture);
    panel->Toggle_Ornaments = &BuildTab(root, "Toggle_Ornaments", SessionHub::Language("allOrnaments"),
                                        {0, 580}, *panel->panelSelectFunctionChild_Ornaments);
    panel->Toggle_Customized = &BuildTab(root, "Toggle_Customized", SessionHub::Language("allCustomized"),
                                         {340, 580}, *panel->panelSelectFunctionChild_Customized);
}

// A top-anchored, horizontally stretched element of the scroll content.
SceneObject& ContentBlock(SceneObject& content, std::string name, float y) {
    // With the anchors at the two upper corners, a size delta of 0 means as wide as the parent and
    // no height. A negative y moves the block down from the parent's top edge.
    SceneObject& block = TemplateChild(content, std::move(name), {0, 0});
    auto& rect = engine::RectTransform::Of(block);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, y});
    return block;
}

// The brand and lifestyle pop-up: the two labels, the close button, and a scroll view over the
// brand block and the chosen brand's lifestyle area below it.
void BuildPanelBrandLiefStyle(SceneObject& root) {
    engine::RectTransform::Of(root).SetSizeDelta(kPopup);
    root.AddComponent<engine::Image>()->color = Color::white();
    auto* panel = root.AddComponent<PanelBrandLiefStyle>();
    panel->brand = &Label(root, "brand", {400, 80}, {-300, 700}, 32);
    panel->lifeStyle = &Label(root, "lifeStyle", {400, 80}, {150, 700}, 32);
    panel->BtnClose = &TextButton(root, "BtnClose", {80, 80}, {480, 700}, kClear);
    // Spans y 600 down to -700, below the labels and the close button, whose lower edges are at
    // 660.
    engine::ScrollRect& scroll = Scroll(root, {1000, 1300}, {0, -50});
    panel->scrollRect = &scroll;
    SceneObject& content = *scroll.content->gameObject();

    // This block and the lifestyle area both start at y 0. Nothing in this builder spaces them
    // apart, since neither has a height yet.
    SceneObject& brands = ContentBlock(content, "BrandItemGroup", 0);
    auto* brandGroup = brands.AddComponent<BrandItemGroup>();
    // The 200 left above the grid is the same 200 that BrandItemGroup::InitHight adds to the
    // grid's height; the two have to change together.
    SceneObject& brandGrid = TemplateChild(brands, "Grid", {4 * kChip.x + 3 * kChipSpacing.x, 0}, {0, -200});
    brandGroup->gridLayoutGroup = &ChipGridOf(brandGrid);
    // Unlike the other chip templates in this pop-up's grids, this one needs to be seen itself:
    // BrandItemGroup::Init turns it into the all-brands chip and places the copies beside it under
    // the same grid.
    brandGroup->UIBrandItem = &BuildChip<BrandItem>(TemplateChild(brandGrid, "BrandItem", kChip));
    panel->brandItemGroup = brandGroup;

    SceneObject& area = ContentBlock(content, "LiefStyleItemPanel", 0);
    auto* lifeStyles = area.AddComponent<LiefStyleItemPanel>();
    // Narrower than a grid chip, 200 instead of 220, and the label follows because BuildChip reads
    // the size from the object. At x -400 its left edge is at -500, level with that of the 1000
    // wide scroll view.
    SceneObject& all = TemplateChild(area, "AllButton", {200, kChip.y}, {-400, -150});
    BuildChip<LiefStyleItem>(all);
    lifeStyles->AllButton = &all;
    // Starts 300 below the top of the area, which keeps the "all" chip, at 110 to 190, clear of
    // the groups.
    SceneObject& groups = ContentBlock(area, "Groups", -300);
    lifeStyles->gridLayoutGroup = groups.AddComponent<MSGrid>();
    SceneObject& group = ContentBlock(groups, "LiefStyleItemGroup", 0);
    auto* groupBlock = group.AddComponent<LiefStyleItemGroup>();
    Label(group, "Tip", {600, 60}, {0, -45}, 30).alignment = engine::TextAnchor::MiddleLeft;
    SceneObject& groupGrid = TemplateChild(group, "Grid", {4 * kChip.x + 3 * kChipSpacing.x, 0}, {0, -90});
    ChipGridOf(groupGrid);
    BuildChip<LiefStyleItem>(TemplateChild(groupGrid, "LiefStyleItem", kChip));
    // The whole group is the pattern, so hiding it also hides the title, the grid and the chip
    // inside it.
    group.SetActive(false);
    lifeStyles->LiefStyleItemGroup = groupBlock;
    panel->liefStyleItemPanel = lifeStyles;
}

// Registers the two pop-ups and also each chip alone, so that a chip can be created without its
// pop-up. The paths are lookup keys: a changed spelling must be matched wherever the template is
// asked for.
void RegisterFilterTemplates() {
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/Panel_SelectFunction",
                                        BuildPanelSelectFunction);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/Panel_Brand_LiefStyle",
                                        BuildPanelBrandLiefStyle);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/FuntctionItem",
                                        BuildChipTemplate<FuntctionItem>);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/BrandItem", BuildChipTemplate<BrandItem>);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/LiefStyleItem",
                                        BuildChipTemplate<LiefStyleItem>);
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

    // The box spans x -850 to 450 and the cancel button 550 to 850, so together they fill the same
    // 1700 as the history grid below.
    SceneObject& box = Child(root, "InputField", {1300, 120}, {-200, 350}, {0.95f, 0.95f, 0.95f, 1});
    // Child has switched this off; the box must take taps to be edited.
    box.GetComponent<engine::Image>()->raycastTarget = true;
    panel->inputfile = box.AddComponent<SubmitInputField>();

    SceneObject& cancel = Child(root, "Button_Cancle", {300, 120}, {700, 350}, {0.9f, 0.9f, 0.9f, 1});
    cancel.GetComponent<engine::Image>()->raycastTarget = true;
    panel->Button_Cancle = cancel.AddComponent<engine::Button>();
    // The caption is made without Label because it uses its own font size and leaves the text
    // colour at its default.
    auto* caption = TemplateChild(cancel, "Text", {300, 120}).AddComponent<engine::Text>();
    caption->text = SessionHub::Language("cancle");
    caption->fontSize = 40;
    caption->alignment = engine::TextAnchor::MiddleCenter;
    caption->raycastTarget = false;

    // With the pivot at the upper left set next, this position is the grid's corner: x -850, in
    // line with the box, and y 250, which is 40 below the box's lower edge at 290.
    SceneObject& grid = TemplateChild(root, "Grid", {1700, 0}, {-850, 250});
    engine::RectTransform::Of(grid).SetPivot({0, 1});
    panel->msGrid = grid.AddComponent<MSGrid>();
    panel->msGrid->spacingx = 30;
    panel->msGrid->spacingy = 30;

    // The width of 0 is only a start. The label's fitter sizes it to its word, the row adds 40 on
    // either side, and the chip's own fitter takes the sum: a word 100 wide gives a chip of 180.
    SceneObject& chip = Child(grid, "Button_Tip", {0, 90}, {0, 0}, {0.93f, 0.93f, 0.93f, 1});
    // With the pivot at the upper left, the chip widens to the right and its corner stays where
    // the grid puts it.
    engine::RectTransform::Of(chip).SetPivot({0, 1});
    chip.GetComponent<engine::Image>()->raycastTarget = true;
    panel->Button_Tip = chip.AddComponent<engine::Button>();
    chip.AddComponent<RoundRect>()->_RoundRadius = 0.5f;
    auto* row = chip.AddComponent<engine::HorizontalLayoutGroup>();
    row->padding = {40, 40, 0, 0};
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    chip.AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    // The fitter works on the width only, so the height stays 90 whatever the word.
    chip.AddComponent<engine::LayoutElement>()->preferredHeight = 90;
    SceneObject& label = TemplateChild(chip, "Text", {0, 90});
    auto* text = label.AddComponent<engine::Text>();
    text->fontSize = 36;
    text->color = {0.2f, 0.2f, 0.2f, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the word on one line. With wrapping, a label that starts at width 0 would break its
    // text instead of showing it in full.
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    label.AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    chip.SetActive(false);
}

// An element stretched over its parent but for the given insets (left, bottom, right, top).
SceneObject& Band(SceneObject& parent, std::string name, float left, float bottom, float right, float top,
                  Color fill) {
    SceneObject& band = Child(parent, std::move(name), {0, 0}, {0, 0}, fill);
    engine::RectTransform& rect = engine::RectTransform::Of(band);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // Anchored to all four corners, the element's size is the parent's plus this delta. Insets of
    // 20, 20, 20 and 140 give {-40, -160} and the position {0, -60}: in a parent of 800 by 1500
    // that is 760 by 1340, with 20 free below and 140 above.
    rect.SetSizeDelta({-(left + right), -(bottom + top)});
    rect.SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
    return band;
}

// A labelled button of the given size, anchored to the parent's top edge.
engine::Button& TopButton(SceneObject& parent, std::string name, std::string label, Vector2 size, float x,
                          float y, Color fill) {
    // y is given as a positive distance from the parent's top edge down to the button's centre,
    // hence the minus sign. A button 70 high at y 50 covers 15 to 85.
    SceneObject& object = Child(parent, std::move(name), size, {x, -y}, fill);
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    // Needs a visible fill: with a clear one Child adds no Image and there is nothing here to
    // dereference.
    object.GetComponent<engine::Image>()->raycastTarget = true;
    auto* text = Child(object, "Text", size, {0, 0}, kClear).AddComponent<engine::Text>();
    text->fontSize = 26;
    text->color = {0.2f, 0.2f, 0.2f, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    text->text = std::move(label);
    return *object.AddComponent<engine::Button>();
}

// A row of active-filter chips across the header, y below its top, laid out left to right; the
// category chip and the all-brands chip only where asked for.
Filteritems& ChipRow(SceneObject& parent, std::string name, float y, bool category, bool allBrands,
                     Color fill) {
    constexpr Vector2 kRowChip{220, 50};
    // The row is stretched across the parent by its anchors, so the width of -40 leaves 20 free on
    // either side. y is the distance from the top to the row's centre.
    SceneObject& row = Child(parent, std::move(name), {-40, kRowChip.y}, {0, -y}, kClear);
    engine::RectTransform& rect = engine::RectTransform::Of(row);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    row.AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20;
    auto* chips = row.AddComponent<Filteritems>();
    // The layout group places the chips in the order they are created, so the order of the calls
    // below is the order on screen. The fill must be visible, since the Image is fetched to let
    // the chip take taps.
    auto chip = [&](std::string chipName) {
        engine::Button& button = TextButton(row, std::move(chipName), kRowChip, {0, 0}, fill);
        button.gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
        return &button;
    };
    // Chips that are not asked for are not created and their fields are left as they were. Each of
    // the panel's two rows ends up with four, 4 * 220 + 3 * 20 = 940 wide.
    if (category) chips->BtnFunction = chip("BtnFunction");
    chips->BtnBrand = chip("BtnBrand");
    if (allBrands) chips->BtnBrandAll = chip("BtnBrandAll");
    chips->BtnlifeStyle = chip("BtnlifeStyle");
    chips->BtnSearch = chip("BtnSearch");
    return *chips;
}

// The catalogue: tabs and close button on top, the category chip and the chip rows below them,
// then the tile grid with its loading, empty and end notices; the sub-panel holder covers it all.
// A vertical scroll view over `view`, which takes the drags between its items: the content, held at
// the top and as tall as its layout, laid out by a new Layout, which is returned.
template <class Layout> Layout& VerticalScroll(SceneObject& view) {
    // Added directly because Child makes no Image for a clear fill, and without a graphic the gaps
    // between the items would take no drags.
    view.AddComponent<engine::Image>()->color = kClear;
    SceneObject& content = Child(view, "Content", {0, 0}, {0, 0}, kClear);
    engine::RectTransform& contentRect = engine::RectTransform::Of(content);
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    auto* layout = content.AddComponent<Layout>();
    // The fitter sets the content's height from the layout, so the scroll range follows as items
    // are added or removed. The pivot at the top keeps the first item in place meanwhile.
    content.AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // The view is its own viewport, so no separate object is needed between it and the content.
    scroll->viewport = &engine::RectTransform::Of(view);
    scroll->content = &contentRect;
    return *layout;
}

void BuildProductPanel(SceneObject& root) {
    constexpr Color kBar{0.96f, 0.96f, 0.96f, 1};
    // Hides the chip size of the same name for the rest of this function: here kChip is a fill
    // colour.
    constexpr Color kChip{0.9f, 0.9f, 0.9f, 1};
    // The lower chip row is 50 high and centred 205 below the top, so it ends at 230; the header
    // leaves 30 more before the list begins. Moving that row means changing this too.
    constexpr float kHeader = 260;
    // Made first, so it lies behind the rest, and set to take the taps that miss the controls in
    // front of it.
    Band(root, "Background", 0, 0, 0, 0, Color::white()).GetComponent<engine::Image>()->raycastTarget = true;
    auto* panel = root.AddComponent<ProductPanel>();
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});

    // Clear and therefore without an Image: it covers the whole panel only as a frame for the
    // header's positions and takes no taps itself.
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
    // The first row stands in for the category chip while the list is scrolled past its line.
    panel->Filteritems = &ChipRow(top, "Filteritems", 130, true, false, kChip);
    panel->Filteritems->gameObject()->SetActive(false);
    panel->FilteritemsTwo = &ChipRow(top, "FilteritemsTwo", 205, false, true, kChip);

    // Only the top inset is set, so the list fills what the header leaves, whatever the panel's
    // size.
    SceneObject& view = Band(root, "ScrollRect_Product", 0, 0, 0, kHeader, kClear);
    auto& grid = VerticalScroll<engine::GridLayoutGroup>(view);
    // Four tiles of 250 and three gaps of 20 make the grid 1060 wide.
    grid.cellSize = kTile;
    grid.spacing = {20, 20};
    grid.constraintCount = 4;
    SceneObject& content = *grid.gameObject();
    panel->ScrollRect_Product = view.AddComponent<MScrollView>();
    panel->ScrollRect_Product->limit = kTile.y;
    // Tiles belong under the scrolled content, where the grid lays them out.
    panel->ProductControler = content.transform();

    // The notices are children of the view, not of its content, so the grid does not give them a
    // cell and they stay put while the tiles scroll.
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
    // Counted from the view's lower right corner to the button's centre: at 80 by 80 that leaves
    // 20 free on both sides.
    engine::RectTransform::Of(back).SetAnchoredPosition({-60, 60});
    back.GetComponent<engine::Image>()->raycastTarget = true;
    panel->toTop = back.AddComponent<engine::Button>();
    back.SetActive(false);

    // Made last, so what is put into it is drawn over the header and the list. It starts inactive,
    // so the holder has to be switched on before a sub-panel in it can show.
    SceneObject& holder = Band(root, "PrefabController", 0, 0, 0, 0, kClear);
    panel->PrefabController = holder.transform();
    holder.SetActive(false);
}

// The placed-products list: a card at the screen's right with its title and close button over a
// scrolled column of rows, and the notice for an empty room. The row template, hidden, is the
// column's first child: the thumbnail, the name and the count.
void BuildProductListNew(SceneObject& root) {
    constexpr Vector2 kList{800, 1500};
    constexpr Vector2 kRow{760, 180};
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetSizeDelta(kList);
    rect.SetAnchorMin({1, 0.5f});
    rect.SetAnchorMax({1, 0.5f});
    // Anchored at the middle of the right edge, the 800 wide card has its centre at -420, which
    // leaves 20 between the card and the screen's edge.
    rect.SetAnchoredPosition({-kList.x / 2 - 20, 0});
    auto* card = root.AddComponent<engine::Image>(); // takes the taps that miss the rows
    card->color = Color::white();
    auto* productList = root.AddComponent<ProductList>();
    Label(root, "Text_Title", {600, 100}, {-80, kList.y / 2 - 70}, 40).text =
        SessionHub::Language("productListTitle");
    productList->closebutton =
        &TopButton(root, "Button_Close", "X", {90, 90}, kList.x / 2 - 70, 70, {0.9f, 0.9f, 0.9f, 1});

    // The side insets of 20 leave 760 of the card's 800, exactly the width of a row. The 140 at
    // the top clears the title and the close button, which end 120 and 115 below the card's edge.
    SceneObject& view = Band(root, "ScrollView", 20, 20, 20, 140, kClear);
    auto& column = VerticalScroll<engine::VerticalLayoutGroup>(view);
    column.spacing = 10;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    SceneObject& content = *column.gameObject();

    SceneObject& row = Child(content, "ProductListItem", kRow, {0, 0}, {0.96f, 0.96f, 0.96f, 1});
    // The row's background carries the taps for its button, while the thumbnail and the labels
    // have theirs switched off so as not to get in the way.
    row.GetComponent<engine::Image>()->raycastTarget = true;
    row.AddComponent<engine::Button>();
    productList->producLtistItem = row.AddComponent<ProductListItem>();
    // Taken from ProductListItem so that the thumbnail's frame and the picture size declared there
    // stay equal.
    const float picture = static_cast<float>(ProductListItem::kPictureSize);
    SceneObject& thumbnail = Child(row, "ItemPic", {picture, picture}, {-kRow.x / 2 + 100, 0}, kClear);
    thumbnail.AddComponent<engine::RawImage>()->raycastTarget = false;
    Label(row, "ItemName", {400, 80}, {0, 0}, 32).alignment = engine::TextAnchor::MiddleLeft;
    Label(row, "ItemNum", {120, 80}, {kRow.x / 2 - 80, 0}, 32);
    // Hidden as the pattern for the rows; an inactive child takes no place in the column.
    row.SetActive(false);

    productList->Tip = &Child(root, "Tip", {700, 120}, {0, 0}, kClear);
    Label(*productList->Tip, "Text", {700, 120}, {0, 0}, 36).text = SessionHub::Language("productListEmpty");
    productList->Tip->SetActive(false);
}

// The product card's strip along the bottom of the screen (its pivot at its bottom right): the row of
// tiles with the hidden tile templates first, the next-batch button, the button that slides the card
// back, and the loading and empty indicators over the row.
void BuildRelatedGoods(SceneObject& root) {
    engine::RectTransform& strip = engine::RectTransform::Of(root);
    strip.SetSizeDelta({2048, 460});
    // The pivot decides only how the strip itself is placed. The children are still set out from
    // its centre, 1024 from either side and 230 from top and bottom.
    strip.SetPivot({1, 0});
    root.AddComponent<engine::Image>()->color = {0.96f, 0.96f, 0.96f, 1};
    auto* goods = root.AddComponent<RelatedGoods>();
    // Spans x -980 to 720, which leaves the right end to the two buttons; they are 240 wide at 870
    // and begin at 750.
    SceneObject& row = Child(root, "Content", {1700, 340}, {-130, -40}, kClear);
    auto* layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 30;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    // Both tiles come from the same template and differ here only in name and in the field that
    // receives them, given as a pointer to member.
    for (auto [name, field] : {std::pair{"Item_Normal", &RelatedGoods::Item_Normal},
                               std::pair{"Item_AR", &RelatedGoods::Item_AR}}) {
        // The tile template must be registered by the time a strip is built. If it cannot be
        // created, the tile is skipped and its field stays as it was, so users of the field have
        // to expect that.
        SceneObject* tile = engine::Resources::Instantiate(ProductPanel::kTileTemplate, row.transform());
        if (!tile) continue;
        tile->name = name;
        // The patterns stay in the row as its first children but take no space there while
        // inactive.
        tile->SetActive(false);
        goods->*field = tile->GetComponent<ProductItem>();
    }
    goods->ButtoReplace = &TextButton(root, "Button_Replace", {240, 90}, {870, 150}, {0.9f, 0.9f, 0.9f, 1});
    goods->ButtoReplace->gameObject()->GetComponentInChildren<engine::Text>()->text =
        SessionHub::Language("relatedgoods_change");
    goods->scrollUp = &TextButton(root, "scrollUp", {240, 90}, {870, 30}, {0.9f, 0.9f, 0.9f, 1});
    goods->scrollUp->gameObject()->GetComponentInChildren<engine::Text>()->text =
        SessionHub::Language("relatedgoods_back");
    engine::Text& loading = Label(root, "Loading", {600, 80}, {-130, -40}, 36);
    loading.text = SessionHub::Language("relatedgoods_loading");
    // Left active, unlike the empty notice, so a new strip shows that it is loading until this is
    // switched off. Both notices share the centre of the row and would overlap if shown together.
    goods->Loading = loading.gameObject();
    engine::Text& empty = Label(root, "Empty", {600, 80}, {-130, -40}, 36);
    empty.text = SessionHub::Language("relatedgoods_empty");
    goods->Empty = empty.gameObject();
    empty.gameObject()->SetActive(false);
}

} // namespace

// Must run before any of these paths is instantiated. The related-goods strip also relies on the
// tile template, which it creates by name while it is being built.
void RegisterCatalogueTemplates() {
    engine::Resources::RegisterTemplate(std::string(RelatedGoods::kTemplate), BuildRelatedGoods);
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/ProductItem", BuildProductItem);
    engine::Resources::RegisterTemplate(std::string(ProductPanel::kTemplate), BuildProductPanel);
    RegisterFilterTemplates();
    engine::Resources::RegisterTemplate("Prefabs/ProductPanel/Panel_Sreach", BuildPanelSerach);
    engine::Resources::RegisterTemplate(std::string(ProductList::kTemplate), BuildProductListNew);
}

} // namespace app
