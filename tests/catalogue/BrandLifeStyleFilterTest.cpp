/*
 * Opens the brand and lifestyle panel over the fixture's category tree, raises its chips' click
 * events and compares what follows. A tap is followed along four paths: the values kept in the
 * filter manager, the panel's close callback, the change events gathered by the fixture, and the
 * colours and sizes of the chips. The filter has to be set before the panel opens, since opening
 * is what turns it into texts and marks. The recorded closes and changes pile up over a whole
 * test, so later checks count the earlier taps too.
 */
#include "catalogue/BrandItemGroup.h"
#include "catalogue/LiefStyleItem.h"
#include "catalogue/LiefStyleItemGroup.h"
#include "catalogue/LiefStyleItemPanel.h"
#include "catalogue/PanelBrandLiefStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/catalogue/FilterFixture.h"

#include <tuple>

namespace {

using app::LiefStyleItem;
using app::PanelBrandLiefStyle;
using engine::SceneObject;
using filter_test::FilterTest;

// Judges by the red channel of the chip's own Image: a blue fill with red near 0.33 counts as
// marked, white with red 1 does not. The chip must carry an Image itself, as the result is used
// without a null check.
bool Marked(const app::ProductBaseButton& chip) {
    return chip.GetComponent<engine::Image>()->color.r < 0.5f;
}

// Goes straight to the button's event, with no pointer input or frame in between, so the effects
// can be checked on the next line.
void Tap(const engine::Component& chip) {
    chip.GetComponent<engine::Button>()->onClick.Raise();
}

// The lifestyle chips of the open area, top-level and in groups, with their records.
std::vector<LiefStyleItem*> LifeStyleChips(const PanelBrandLiefStyle& panel) {
    std::vector<LiefStyleItem*> chips;
    // The all-lifestyles chip is a LiefStyleItem as well but has no record, so this test on the
    // record keeps it out of the result.
    for (auto* chip : panel.liefStyleItemPanel->gameObject()->GetComponentsInChildren<LiefStyleItem>())
        if (chip->g_lifeStyleItem) chips.push_back(chip);
    return chips;
}

// Both keys are needed. A top-level chip has the brand as pkey ("b1", "loft"), a group entry has
// the group ("classic", "classic-warm"), and a group's "all" chip has the group with an empty key
// ("classic", ""). Gives nullptr when nothing matches, so callers assert before they tap.
LiefStyleItem* ChipOf(const PanelBrandLiefStyle& panel, const std::string& pkey, const std::string& key) {
    for (auto* chip : LifeStyleChips(panel))
        if (chip->g_lifeStyleItem->pkey == pkey && chip->g_lifeStyleItem->key == key) return chip;
    return nullptr;
}

struct BrandLifeStyleFilterTest : FilterTest {
    using Close = std::tuple<std::string, std::string, bool>;
    // Brand, lifestyle and isExe as handed to the close callback, oldest first.
    std::vector<Close> closes;
    // The filter's lifestyle at each close.
    std::vector<std::string> lifeStylesAtClose;

    // The listener is attached after the opening frame has run, so it sees closes caused by later
    // taps. It also samples the manager during the callback, because the filter's lifestyle can
    // differ once the tap has been fully handled.
    PanelBrandLiefStyle& OpenPanel() {
        auto& panel = Open<PanelBrandLiefStyle>("Prefabs/ProductPanel/Panel_Brand_LiefStyle");
        panel.OnCloseEvent = [this](const std::string& brand, const std::string& lifestyle, bool isExe) {
            closes.emplace_back(brand, lifestyle, isExe);
            lifeStylesAtClose.push_back(manager.LifeStyle());
        };
        return panel;
    }
};

TEST_F(BrandLifeStyleFilterTest, OpeningWithoutABrand) {
    auto& panel = OpenPanel();
    EXPECT_EQ(panel.brand->text, "allBrand");
    EXPECT_FALSE(panel.liefStyleItemPanel->gameObject()->activeSelf());
    EXPECT_EQ(panel.lifeStyle->text, "allLifeStyle");
    auto& brands = *panel.brandItemGroup;
    // BrandItems holds the eight brands alone; the all-brands chip is separate in UIBrandItem and
    // starts unmarked too.
    ASSERT_EQ(brands.BrandItems.size(), 8u);
    EXPECT_FALSE(Marked(*brands.UIBrandItem));
    for (const auto& chip : brands.BrandItems)
        EXPECT_FALSE(Marked(*chip));
}

TEST_F(BrandLifeStyleFilterTest, BlockHeights) {
    auto& panel = OpenPanel();
    const auto& grid = *panel.brandItemGroup->gridLayoutGroup;
    // The row counts in this test rest on four columns, so a template with another number stops
    // the test here.
    ASSERT_EQ(grid.constraintCount, 4);
    const float cell = grid.cellSize.y, spacing = grid.spacing.y;
    // Eight brands after the all-brands chip: three rows.
    EXPECT_FLOAT_EQ(panel.brandItemGroup->height, 3 * cell + 2 * spacing + 245);

    // A group's "all" chip takes a cell: four entries fill two rows, three entries one.
    Tap(*panel.brandItemGroup->BrandItems[0]);
    // The lists mix top-level chips with groups; the component lookup picks out the groups and
    // keeps their order.
    std::vector<const app::LiefStyleItemGroup*> groups;
    for (const auto& object : panel.liefStyleItemPanel->lists)
        if (const auto* group = object->GetComponent<app::LiefStyleItemGroup>()) groups.push_back(group);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->g_lifeStyle->key, "classic");
    // "classic" has two entries plus its "all" chip, three cells in one row. "modern" has four
    // plus one, five cells, hence two rows with one spacing between them.
    EXPECT_FLOAT_EQ(groups[0]->height, cell + 160);
    EXPECT_FLOAT_EQ(groups[1]->height, 2 * cell + spacing + 160);
    // The second group stands under the first.
    EXPECT_FLOAT_EQ(groups[1]->transform()->localPosition.y, -groups[0]->height);
    const auto& area = *panel.liefStyleItemPanel;
    EXPECT_FLOAT_EQ(area._temp_height2, groups[0]->height + groups[1]->height);
    EXPECT_FLOAT_EQ(area.gridLayoutGroup->height, area._temp_height2);
    // The groups' part and the top-level part are added to a fixed 350. With neither part present,
    // as for the second brand below, 350 is the whole height.
    EXPECT_FLOAT_EQ(area.height, area._temp_height2 + 300 + area._temp_height1 + 50);
    EXPECT_FLOAT_EQ(panel.scrollRect->content->sizeDelta().y, panel.brandItemGroup->height + area.height);

    // A brand without a lifestyle table: only the all-lifestyles chip.
    Tap(*panel.brandItemGroup->BrandItems[1]);
    EXPECT_FLOAT_EQ(panel.liefStyleItemPanel->height, 350);
    // The chips of the brand shown before are looked for after a frame, which gives dropped
    // objects time to leave the hierarchy.
    harness.Frame();
    EXPECT_TRUE(LifeStyleChips(panel).empty());
}

// Builds the area by hand so that the widths are known numbers and not the template's: 1000 for
// the area, 200 by 80 for the all-lifestyles chip.
TEST_F(BrandLifeStyleFilterTest, TopLevelChipsFlowIntoRows) {
    SceneObject* parent = SceneObject::Create("Area");
    parent->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform::Of(*parent).SetSizeDelta({1000, 600});
    auto* area = parent->AddComponent<app::LiefStyleItemPanel>();
    SceneObject* all = SceneObject::Create("AllButton");
    all->transform()->SetParent(parent->transform(), false);
    engine::RectTransform::Of(*all).SetSizeDelta({200, 80});
    // The origin is the first place of the first row, and the expected places below are measured
    // from it.
    all->transform()->localPosition = {0, 0, 0};
    all->AddComponent<engine::Image>();
    all->AddComponent<engine::Button>();
    all->AddComponent<LiefStyleItem>();
    area->AllButton = all;

    app::brandLifeStyle table;
    for (const char* key : {"a", "b", "c", "d"})
        table.LifeStyleItems.push_back(app::lifeStyleItem().Init("b1", key));
    area->Init(&table);
    std::vector<std::pair<float, float>> places;
    for (const auto& object : area->lists)
        places.emplace_back(object->transform()->localPosition.x, object->transform()->localPosition.y);
    // Places step by 250, the chip's 200 plus 50. The fourth chip would start at 1000, the full
    // width of the area, so it wraps to x 0 one row down, at 80 plus 80.
    const std::vector<std::pair<float, float>> expected{{250, 0}, {500, 0}, {750, 0}, {0, -160}};
    EXPECT_EQ(places, expected);
    EXPECT_FLOAT_EQ(area->_temp_height1, 160);
    EXPECT_FLOAT_EQ(area->height, 160 + 350);
}

TEST_F(BrandLifeStyleFilterTest, AllBrandsClearsBrandAndLifeStyle) {
    RecordChanges();
    manager.Brand("b1");
    manager.LifeStyle("loft");
    manager.PLifeStyle("b1");
    auto& panel = OpenPanel();
    EXPECT_EQ(panel.brand->text, "Brand 1");
    EXPECT_TRUE(Marked(*panel.brandItemGroup->BrandItems[0]));
    Tap(*panel.brandItemGroup->UIBrandItem);
    EXPECT_EQ(manager.Brand(), "");
    EXPECT_EQ(manager.LifeStyle(), "");
    // The callback gets the cleared brand together with the lifestyle that was still set, "loft";
    // the filter's lifestyle is empty once the tap is done.
    EXPECT_EQ(closes, (std::vector<Close>{{"", "loft", true}}));
    // A single entry of kind 3 also shows that the three setters at the top of the test raise no
    // change by themselves.
    EXPECT_EQ(changes, (std::vector<std::pair<std::int32_t, std::string>>{{3, ""}}));
    EXPECT_TRUE(Marked(*panel.brandItemGroup->UIBrandItem));
    EXPECT_FALSE(Marked(*panel.brandItemGroup->BrandItems[0]));
}

TEST_F(BrandLifeStyleFilterTest, AnotherBrandKeepsThePanelOpenAndDropsTheOldLifeStyle) {
    RecordChanges();
    manager.Brand("b2");
    manager.LifeStyle("old");
    manager.PLifeStyle("b2");
    auto& panel = OpenPanel();
    Tap(*panel.brandItemGroup->BrandItems[0]);
    EXPECT_EQ(manager.Brand(), "b1");
    EXPECT_EQ(manager.LifeStyle(), "") << "the earlier brand's lifestyle stays in the filter";
    EXPECT_EQ(panel.brand->text, "Brand 1");
    EXPECT_TRUE(panel.liefStyleItemPanel->gameObject()->activeSelf());
    EXPECT_FALSE(panel.lifeStyle->gameObject()->activeSelf());
    // An empty lifestyle alone does not mark the all-lifestyles chip here: after a switch of brand
    // nothing is marked until the user picks something.
    EXPECT_FALSE(Marked(*panel.liefStyleItemPanel->AllButton->GetComponent<LiefStyleItem>()));
    for (auto* chip : LifeStyleChips(panel))
        EXPECT_FALSE(Marked(*chip));
    // The content is scrolled by half the height of the brand block, which moves the lifestyle
    // area into view.
    EXPECT_FLOAT_EQ(panel.scrollRect->content->anchoredPosition().y, panel.brandItemGroup->height * 0.5f);
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(Marked(*panel.brandItemGroup->BrandItems[0]));
    EXPECT_FALSE(Marked(*panel.brandItemGroup->BrandItems[1]));
}

TEST_F(BrandLifeStyleFilterTest, TappingTheChosenBrandAgain) {
    RecordChanges();
    manager.Brand("b1");
    {
        auto& panel = OpenPanel();
        Tap(*panel.brandItemGroup->BrandItems[0]);
        // With no lifestyle set, a second tap on the brand closes with isExe false and still sends
        // a change of kind 1.
        EXPECT_EQ(closes, (std::vector<Close>{{"b1", "", false}}));
        EXPECT_EQ(changes, (std::vector<std::pair<std::int32_t, std::string>>{{1, ""}}));
        EXPECT_TRUE(Marked(*panel.liefStyleItemPanel->AllButton->GetComponent<LiefStyleItem>()));
        // Removes the first panel before another one is opened over the same filter. The recorded
        // lists live on, so the sizes of 1 below mean that the second tap added nothing.
        engine::Destroy(panel.gameObject());
    }
    // With a lifestyle chosen the tap does nothing.
    manager.LifeStyle("loft");
    manager.PLifeStyle("b1");
    auto& panel = OpenPanel();
    Tap(*panel.brandItemGroup->BrandItems[0]);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(manager.LifeStyle(), "loft");
}

TEST_F(BrandLifeStyleFilterTest, ChoosingALifeStyle) {
    RecordChanges();
    manager.Brand("b1");
    auto& panel = OpenPanel();
    LiefStyleItem* loft = ChipOf(panel, "b1", "loft");
    ASSERT_NE(loft, nullptr);
    Tap(*loft);
    EXPECT_EQ(manager.PLifeStyle(), "b1");
    EXPECT_EQ(manager.LifeStyle(), "loft");
    EXPECT_EQ(closes, (std::vector<Close>{{"b1", "loft", true}}));
    EXPECT_EQ(panel.lifeStyle->text, "Loft");

    // A group's "all" chip: the group while the close runs, no lifestyle at the end.
    LiefStyleItem* classicAll = ChipOf(panel, "classic", "");
    ASSERT_NE(classicAll, nullptr);
    Tap(*classicAll);
    EXPECT_EQ(manager.PLifeStyle(), "classic");
    // The sampled value is the group's key, while the check after it finds the lifestyle empty
    // again. A listener that needs the group has to read it during the close.
    EXPECT_EQ(lifeStylesAtClose.back(), "classic");
    EXPECT_EQ(manager.LifeStyle(), "");
    EXPECT_TRUE(Marked(*classicAll));

    // The all-lifestyles chip reports only its own choice.
    Tap(*panel.liefStyleItemPanel->AllButton->GetComponent<LiefStyleItem>());
    EXPECT_EQ(manager.PLifeStyle(), "classic") << "written only by a lifestyle chip";
    EXPECT_EQ(closes.back(), (Close{"b1", "", true}));
    EXPECT_TRUE(Marked(*panel.liefStyleItemPanel->AllButton->GetComponent<LiefStyleItem>()));
    EXPECT_FALSE(Marked(*classicAll));

    // All three taps are of kind 1. The group's chip and the all-lifestyles chip both send an
    // empty value, so the value alone does not tell them apart.
    const std::vector<std::pair<std::int32_t, std::string>> expected{{1, "loft"}, {1, ""}, {1, ""}};
    EXPECT_EQ(changes, expected);
}

TEST_F(BrandLifeStyleFilterTest, ChipsAreMarkedByKeyNotByName) {
    // The top-level "nordic" and the group entry "classic-warm" share the name "Nordic".
    manager.Brand("b1");
    manager.LifeStyle("nordic");
    manager.PLifeStyle("b1");
    auto& panel = OpenPanel();
    // Makes sure the chip with the shared name is present; without it the single mark below would
    // prove nothing.
    ASSERT_NE(ChipOf(panel, "classic", "classic-warm"), nullptr);
    std::vector<std::string> marked;
    for (auto* chip : LifeStyleChips(panel))
        if (Marked(*chip)) marked.push_back(chip->g_lifeStyleItem->pkey + "/" + chip->g_lifeStyleItem->key);
    EXPECT_EQ(marked, std::vector<std::string>{"b1/nordic"});
}

} // namespace
