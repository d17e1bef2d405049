/*
 * Covers the category side of the filter: one chip, a block of chips for a function, the panel
 * with its module pages, and the row that sums up the current filter. A tap on a chip writes the
 * category to the filter manager and sends a change event, and the panel hides when someone
 * listens to that event. The close callback is a separate path, used by the close button. The
 * panel tests reach blocks and chips through the page of the chosen module, so the module has to
 * be set before opening.
 */
#include "catalogue/Filteritems.h"
#include "catalogue/FunctionGroup.h"
#include "catalogue/FuntctionItem.h"
#include "catalogue/PanelSelectFunction.h"
#include "catalogue/PanelSelectFunctionChild.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/ProductPanelData.h"
#include "tests/catalogue/FilterFixture.h"

namespace {

using app::FunctionGroup;
using app::FuntctionItem;
using app::PanelSelectFunction;
using engine::Color;
using engine::SceneObject;
using filter_test::FilterTest;

// The channels are eight-bit values divided by 255: 83 and 168 for the blue's red and green, 50
// for the grey.
constexpr Color kBlue{0.3254902f, 0.65882355f, 1, 1};
constexpr Color kGrey{0.19607843f, 0.19607843f, 0.19607843f, 1};

// Compares channel by channel with a small rounding tolerance, so a failure names the channel that
// differs.
void ExpectColour(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Reads the background, not the label. Its two colours have red 0.325 and 1, and 0.5 lies between
// them. The grey label colour would pass as marked, so this must not be pointed at the text.
bool Marked(const app::ProductBaseButton& chip) {
    return chip.GetComponent<engine::Image>()->color.r < 0.5f;
}

void Tap(const app::ProductBaseButton& chip) {
    chip.GetComponent<engine::Button>()->onClick.Raise();
}

using CategoryFilterTest = FilterTest;

TEST_F(CategoryFilterTest, ChipsPaintBothStates) {
    // No frame runs between creating the chip and using it, so Init and SetStatus have to work on
    // an object that has just been made.
    auto* chip = engine::Resources::Instantiate("Prefabs/ProductPanel/FuntctionItem", canvas->transform())
                     ->GetComponent<FuntctionItem>();
    chip->Init(app::functionItem().Init("seating", "all"));
    const auto& background = *chip->GetComponent<engine::Image>();
    chip->SetStatus(true);
    ExpectColour(background.color, kBlue);
    ExpectColour(chip->lname->color, kBlue);
    // Going back on the same chip shows that the marked colours of both background and label are
    // undone.
    chip->SetStatus(false);
    ExpectColour(background.color, Color::white());
    ExpectColour(chip->lname->color, kGrey);
}

TEST_F(CategoryFilterTest, ChipTextsAreCutByCharacters) {
    auto* chip = engine::Resources::Instantiate("Prefabs/ProductPanel/FuntctionItem", canvas->transform())
                     ->GetComponent<FuntctionItem>();
    app::functionItem item;
    // Sixteen characters of three UTF-8 bytes each, 48 bytes in all, which is long enough to be
    // cut.
    item.name = "布艺沙发组合套装三人位加长款客厅";
    chip->Init(item);
    const std::string& shown = chip->lname->text;
    ASSERT_NE(shown, item.name);
    // Guards the subtraction on the next line: sizes are unsigned, and a shorter text would wrap
    // round to a huge start position.
    ASSERT_GE(shown.size(), std::string("…").size());
    EXPECT_EQ(shown.substr(shown.size() - std::string("…").size()), "…");
    const std::string kept = shown.substr(0, shown.size() - std::string("…").size());
    // A search limited to position 0 is a starts-with test: what is left must be the beginning of
    // the name.
    EXPECT_EQ(item.name.rfind(kept, 0), 0u);
    // Each character takes three bytes, so any other remainder means a cut inside one. The number
    // of characters kept is not fixed by this test.
    EXPECT_EQ(kept.size() % 3, 0u) << "a character was cut in half";
}

// The height of a block of n items in the template's grid.
TEST_F(CategoryFilterTest, BlockHeightCountsTheAllChip) {
    auto& panel = Open<PanelSelectFunction>("Prefabs/ProductPanel/Panel_SelectFunction");
    // The page's own block serves as the source of the copies, so the cell size and spacing come
    // from the template and are not written down here.
    const FunctionGroup& source = *panel.panelSelectFunctionChild_Furniture->FunctionGroup;
    const auto* grid = source.gameObject()->Find("Grid")->GetComponent<engine::GridLayoutGroup>();
    ASSERT_EQ(grid->constraintCount, 4);
    const float cell = grid->cellSize.y, spacing = grid->spacing.y;
    // The all chip adds one cell: 3 items make 4 cells and one row, 4 make 5 and two rows, 0 still
    // make one row, and 8 make 9 and three rows. The distance to the line is those rows with the
    // spacings between them, plus 150.
    struct Case {
        int items;
        float beforeLine;
    } cases[] = {
        {3, cell + 150}, {4, 2 * cell + spacing + 150}, {0, cell + 150}, {8, 3 * cell + 2 * spacing + 150}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.items);
        // A fresh copy for each case keeps the chips of one case out of the next. It is switched
        // on explicitly, whatever state the source is in.
        SceneObject* copy = engine::Instantiate(*source.gameObject(), source.transform()->parent());
        copy->SetActive(true);
        app::function f;
        const filter_test::Json items = filter_test::Items("x", each.items);
        f.Parse("f", {{"name", "F"}, {"items", items}});
        auto& block = copy->GetComponent<FunctionGroup>()->Init(f);
        // The list leaves the all chip out, although the height counts it.
        EXPECT_EQ(block.list.size(), static_cast<std::size_t>(each.items));
        // Positions grow upwards, so a line below the block's top has a negative y. The block then
        // ends 50 below its line.
        EXPECT_FLOAT_EQ(block.line->transform()->localPosition.y, -each.beforeLine);
        EXPECT_FLOAT_EQ(block.height, each.beforeLine + 50);
    }
}

TEST_F(CategoryFilterTest, OpeningBuildsOnlyTheModulesPage) {
    // Set before opening, because the panel picks its first page from the module; the fixture
    // would otherwise leave "C4".
    manager.Module("C3");
    auto& panel = Open<PanelSelectFunction>("Prefabs/ProductPanel/Panel_SelectFunction");
    EXPECT_TRUE(panel.Toggle_Ornaments->On);
    EXPECT_FALSE(panel.Toggle_Furniture->On);
    EXPECT_TRUE(panel.panelSelectFunctionChild_Ornaments->status);
    EXPECT_FALSE(panel.panelSelectFunctionChild_Furniture->status);
    EXPECT_FALSE(panel.panelSelectFunctionChild_Customized->status);
    EXPECT_TRUE(panel.panelSelectFunctionChild_Ornaments->gameObject()->activeSelf());
    EXPECT_FALSE(panel.panelSelectFunctionChild_Furniture->gameObject()->activeSelf());
    ASSERT_EQ(panel.panelSelectFunctionChild_Ornaments->list.size(), 1u);
    // A page of one function hides that block's line.
    EXPECT_FALSE(panel.panelSelectFunctionChild_Ornaments->list[0]->line->activeSelf());

    std::vector<bool> closes;
    panel.OnCloseEvent = [&](bool isExe) { closes.push_back(isExe); };
    // Switching the page also changes the filter's module, and the furniture page gets its status
    // at this point.
    panel.Toggle_Furniture->button->onClick.Raise();
    EXPECT_EQ(manager.Module(), "C4");
    EXPECT_TRUE(panel.panelSelectFunctionChild_Furniture->status);
    const auto& blocks = panel.panelSelectFunctionChild_Furniture->list;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(blocks[0]->line->activeSelf());
    EXPECT_FALSE(blocks[1]->line->activeSelf());
    // The blocks stand one under the other.
    EXPECT_FLOAT_EQ(blocks[0]->transform()->localPosition.y - blocks[1]->transform()->localPosition.y,
                    blocks[0]->height);
    panel.Button_Close->onClick.Raise();
    // The close button reports false, as nothing was chosen.
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(CategoryFilterTest, TappingAChipChoosesItsCategory) {
    RecordChanges();
    std::vector<bool> closes;
    auto& panel = Open<PanelSelectFunction>("Prefabs/ProductPanel/Panel_SelectFunction");
    panel.OnCloseEvent = [&](bool isExe) { closes.push_back(isExe); };
    const auto& blocks = panel.panelSelectFunctionChild_Furniture->list;
    ASSERT_EQ(blocks.size(), 2u);

    // The block's all chip stands for the whole function, so the tap stores the function's own key
    // and not an item's.
    FuntctionItem& all = *blocks[0]->UIFuntctionItem;
    Tap(all);
    EXPECT_EQ(manager.Function(), "seating");
    EXPECT_TRUE(Marked(all));
    EXPECT_FALSE(panel.gameObject()->activeSelf());
    EXPECT_EQ(panel.g_function, "seating");

    // The first tap hid the panel. Showing it again resets isExe, so the true checked after the
    // second tap comes from that tap.
    panel.gameObject()->SetActive(true);
    EXPECT_FALSE(panel.isExe);
    // The third item of "tables": the list starts at zero and has no all chip in it, so index 2 is
    // "t3".
    FuntctionItem& item = *blocks[1]->list[2];
    Tap(item);
    EXPECT_EQ(manager.Function(), "t3");
    EXPECT_TRUE(Marked(item));
    EXPECT_FALSE(Marked(all)) << "the earlier chip of another block keeps its colour";
    EXPECT_TRUE(panel.isExe);

    const std::vector<std::pair<std::int32_t, std::string>> expected{{0, "seating"}, {0, "t3"}};
    EXPECT_EQ(changes, expected);
    // Re-marking on the next opening follows the filter.
    panel.gameObject()->SetActive(true);
    EXPECT_TRUE(Marked(item));
    EXPECT_FALSE(Marked(*blocks[1]->list[0]));
    // Choosing a category hides the panel without calling the close callback; the news travels by
    // the change event alone.
    EXPECT_TRUE(closes.empty());
}

// A listener is registered, so the empty list of changes means that no event was sent and not that
// nobody was listening. The category is cleared while the panel stays open.
TEST_F(CategoryFilterTest, TheWholeModuleButtonOnlyClearsTheCategory) {
    RecordChanges();
    manager.Function("s2");
    auto& panel = Open<PanelSelectFunction>("Prefabs/ProductPanel/Panel_SelectFunction");
    panel.panelSelectFunctionChild_Furniture->btn_all->onClick.Raise();
    EXPECT_EQ(manager.Function(), "");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(panel.gameObject()->activeSelf());
    EXPECT_FALSE(panel.isExe);
}

// RecordChanges is left out on purpose: with no listener for filter changes the category is still
// stored, but the panel does not hide.
TEST_F(CategoryFilterTest, WithoutAListenerThePanelStaysOpen) {
    auto& panel = Open<PanelSelectFunction>("Prefabs/ProductPanel/Panel_SelectFunction");
    Tap(*panel.panelSelectFunctionChild_Furniture->list[0]->list[0]);
    EXPECT_EQ(manager.Function(), "s1");
    EXPECT_TRUE(panel.gameObject()->activeSelf());
}

// A row of all five chips, or one without the all-brands chip.
struct Row {
    app::Filteritems* row;
    engine::Text* Label(const engine::Ref<engine::Button>& chip) const {
        return chip->gameObject()->GetComponentInChildren<engine::Text>(true);
    }
};

// Builds the row by hand to get both variants. Every chip has its text on a child object, which is
// where Label looks. Without the all-brands chip BtnBrandAll stays unset, and the row has to cope
// with that.
Row MakeRow(SceneObject& canvas, bool withAllBrands) {
    SceneObject* object = SceneObject::Create("Filteritems");
    object->transform()->SetParent(canvas.transform(), false);
    object->AddComponent<engine::HorizontalLayoutGroup>();
    auto* row = object->AddComponent<app::Filteritems>();
    auto chip = [&](const char* name) {
        SceneObject* each = SceneObject::Create(name);
        each->transform()->SetParent(object->transform(), false);
        SceneObject* text = SceneObject::Create("Text");
        text->transform()->SetParent(each->transform(), false);
        text->AddComponent<engine::Text>();
        return each->AddComponent<engine::Button>();
    };
    row->BtnFunction = chip("BtnFunction");
    row->BtnBrand = chip("BtnBrand");
    row->BtnlifeStyle = chip("BtnlifeStyle");
    row->BtnSearch = chip("BtnSearch");
    if (withAllBrands) row->BtnBrandAll = chip("BtnBrandAll");
    return {row};
}

TEST_F(CategoryFilterTest, ChipRowFollowsTheFilter) {
    for (const bool withAllBrands : {true, false}) {
        SCOPED_TRACE(withAllBrands);
        const Row made = MakeRow(*canvas, withAllBrands);
        app::Filteritems& row = *made.row;
        // The second pass would otherwise start with the brand, lifestyle and search word left by
        // the first.
        manager.Brand("");
        manager.LifeStyle("");
        manager.Search("");
        row.InitData();
        // With no brand chosen, the all-brands chip takes the place of the brand chip. A row that
        // lacks it keeps the brand chip visible and labels it "allBrand".
        EXPECT_EQ(row.BtnBrand->gameObject()->activeSelf(), !withAllBrands);
        if (!withAllBrands) {
            EXPECT_EQ(made.Label(row.BtnBrand)->text, "allBrand");
        }
        if (withAllBrands) {
            EXPECT_TRUE(row.BtnBrandAll->gameObject()->activeSelf());
        }
        EXPECT_FALSE(row.BtnlifeStyle->gameObject()->activeSelf());
        EXPECT_FALSE(row.BtnSearch->gameObject()->activeSelf());
        EXPECT_EQ(made.Label(row.BtnFunction)->text, "allFurniture");

        manager.Brand("b1");
        manager.LifeStyle("loft");
        manager.Search("sofa");
        // The same row is filled a second time, so InitData must also show chips that it hid
        // before.
        row.InitData();
        EXPECT_TRUE(row.BtnBrand->gameObject()->activeSelf());
        EXPECT_EQ(made.Label(row.BtnBrand)->text, "Brand 1");
        if (withAllBrands) {
            EXPECT_FALSE(row.BtnBrandAll->gameObject()->activeSelf());
        }
        EXPECT_EQ(made.Label(row.BtnlifeStyle)->text, "Loft");
        // The search chip's label is the word followed by four spaces.
        EXPECT_EQ(made.Label(row.BtnSearch)->text, "sofa    ");
    }
}

} // namespace
