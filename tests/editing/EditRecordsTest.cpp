/*
 * Runs edit records through the history's undo and redo and compares the resulting room, written
 * out as one line of text, with the expected line. A test changes the scene, calls a Record
 * function that adds an entry to the history, then steps with Undo and Redo, which call the
 * history's button handlers. State both reports and empties the lists of raised selections and
 * applied values, so tests also call it just to discard what the setup caused. Two tables feed the
 * parameterised tests, one for live products and one for a destroyed product, and the remaining
 * tests cover longer sequences.
 */
#include "editing/EditRecords.h"

#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace app {
namespace {

// The editor's controller and history with three placed products a, b, c (plain scene objects in
// products), a selected.
class EditRecordsTest : public testing::Test {
  public:
    void SetUp() override {
        controller = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        controller->callback_currentProduct.Add([this](engine::Transform* p) { raised.push_back(Name(p)); });
        a = Place("a");
        b = Place("b");
        c = Place("c");
        controller->SetCurrentProduct(a);
        State(); // starts the raised list afresh
    }

    engine::Transform* Place(const std::string& name) {
        engine::Transform* product = engine::SceneObject::Create(name)->transform();
        controller->products.emplace_back(product);
        all.push_back(product);
        return product;
    }
    // Takes a product out of the room as a delete does, without a record.
    void TakeOut(engine::Transform* product) {
        controller->RemoveProduct(product);
        product->gameObject()->SetActive(false);
    }
    // Passing through null makes the callback report "-" before the product, the same pair an
    // undone Select or Move is expected to raise.
    void Reselect(engine::Transform* product) {
        controller->SetCurrentProduct(nullptr);
        controller->SetCurrentProduct(product);
    }

    static std::string Name(engine::Transform* product) {
        return product ? product->gameObject()->name : "-";
    }
    static std::string Join(const std::vector<std::string>& parts) {
        std::string text;
        // The comma is added only once there is text, so an empty list gives "" and State shows a
        // bare "hidden=". A null selection arrives here as "-", which keeps it visible: null then
        // a gives "-,a".
        for (const std::string& part : parts)
            text += (text.empty() ? "" : ",") + part;
        return text;
    }

    // The room as text: the listed products, the selection, the hidden products, the selections
    // raised since the last call, a's pose, and the property values applied since.
    std::string State() {
        std::vector<std::string> listed, hidden;
        for (const auto& product : controller->products)
            listed.push_back(Name(product.get()));
        // Walks all rather than the controller's list, since a hidden product has usually been
        // unlisted too. The Ref is tested first because it turns false once its product is
        // destroyed.
        for (const auto& product : all)
            if (product && !product->gameObject()->activeSelf()) hidden.push_back(Name(product.get()));
        std::string text = "list=" + Join(listed) + " sel=" + Name(controller->CurrentProduct()) +
                           " hidden=" + Join(hidden) + " raised=" + Join(raised);
        // A test that destroys a sets the pointer to null, and the pose is then left out of the
        // text. Rounding to whole units and degrees keeps float error out of the comparison.
        if (a) {
            text += " a@" + std::to_string(std::lround(a->position().x)) + "/" +
                    std::to_string(std::lround(a->eulerAngles().y));
        }
        if (!applied.empty()) text += " applied=" + Join(applied);
        // Each call starts a new window, so the next text holds only what was raised or applied
        // after this one.
        raised.clear();
        applied.clear();
        return text;
    }

    // The property panel's apply callback: writes which product got which value.
    std::function<void(engine::Transform*, int)> Apply() {
        // The callback writes into this fixture, so a record holding it may only run while the
        // fixture lives. A value of 100 for a is logged as "a:100".
        return [this](engine::Transform* product, int value) {
            applied.push_back(Name(product) + ":" + std::to_string(value));
        };
    }

    void Undo() { history->On_Button_Revocation(); }
    void Redo() { history->On_Button_Recover(); }

    // Declared first, so it is constructed before the Refs in all and destroyed after them.
    test::Harness harness;
    ProductsController* controller = nullptr;
    RevocationCantroller* history = nullptr;
    // Plain pointers that do not notice destruction: a test that destroys one of these products
    // must reset it before calling State.
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    engine::Transform* c = nullptr;
    std::vector<engine::Ref<engine::Transform>> all;
    std::vector<std::string> raised;
    std::vector<std::string> applied;
};

// An edit done and recorded as the app does it, and the room after its undo and after its redo.
struct EditCase {
    // Becomes the last part of the test's name, so it must be unique in the table and contain no
    // spaces.
    const char* name;
    // Must leave exactly one record in the history, because the test undoes the edit with a single
    // step.
    std::function<void(EditRecordsTest&)> edit;
    const char* afterUndo;
    const char* afterRedo;
};

class EditKindTest : public EditRecordsTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditKindTest, UndoRestoresAndRedoRepeatsTheEdit) {
    GetParam().edit(*this);
    // With more than one record, a single Undo would only go part of the way back, so the test
    // stops here.
    ASSERT_EQ(history->revocationBehaviours.size(), 1u);
    // Drops the selections raised by the edit itself; afterUndo then lists only those raised by
    // the undo.
    State();
    Undo();
    EXPECT_EQ(State(), GetParam().afterUndo);
    Redo();
    EXPECT_EQ(State(), GetParam().afterRedo);
    // The walk repeats.
    Undo();
    EXPECT_EQ(State(), GetParam().afterUndo);
    Redo();
    EXPECT_EQ(State(), GetParam().afterRedo);
}

const EditCase kEditCases[] = {
    {"Select",
     [](EditRecordsTest& t) {
         t.Reselect(t.b);
         RecordSelect(t.a, t.b);
     },
     "list=a,b,c sel=a hidden= raised=-,a a@0/0", "list=a,b,c sel=b hidden= raised=-,b a@0/0"},
    {"CancelByButton",
     [](EditRecordsTest& t) {
         // The flag is all that differs from CancelByTap. With true, undo clears the selection
         // before restoring it and raises "-,a"; with false it raises just "a".
         RecordCancelSelect(t.a, true);
         t.controller->SetCurrentProduct(nullptr);
     },
     "list=a,b,c sel=a hidden= raised=-,a a@0/0", "list=a,b,c sel=- hidden= raised=- a@0/0"},
    {"CancelByTap",
     [](EditRecordsTest& t) {
         RecordCancelSelect(t.a, false);
         t.controller->SetCurrentProduct(nullptr);
     },
     "list=a,b,c sel=a hidden= raised=a a@0/0", "list=a,b,c sel=- hidden= raised=- a@0/0"},
    {"Copy",
     [](EditRecordsTest& t) {
         // The copy goes to the end of the list and is selected before it is recorded. Undo hides
         // it and clears the selection; redo lists it again but does not select it.
         engine::Transform* copy = t.Place("a2");
         t.Reselect(copy);
         RecordCopy(copy);
     },
     "list=a,b,c sel=- hidden=a2 raised=- a@0/0", "list=a,b,c,a2 sel=- hidden= raised= a@0/0"},
    {"CreateNew", [](EditRecordsTest& t) { RecordCreateNew(t.Place("d")); },
     "list=a,b,c sel=- hidden=d raised=- a@0/0", "list=a,b,c,d sel=- hidden= raised= a@0/0"},
    {"Replace",
     [](EditRecordsTest& t) {
         // Placing d gives a,b,c,d and taking out a leaves b,c,d. Undo appends a at the end,
         // giving b,c,a, so its first place is not restored. The "-" is raised although nothing
         // was selected.
         engine::Transform* d = t.Place("d");
         t.controller->SetCurrentProduct(nullptr);
         t.TakeOut(t.a);
         RecordReplace(t.a, d);
     },
     "list=b,c,a sel=- hidden=d raised=- a@0/0", "list=b,c,d sel=- hidden=a raised=- a@0/0"},
    {"Rotate",
     [](EditRecordsTest& t) {
         // The turn comes first because the record reads its new rotation from the product.
         t.a->SetRotation(engine::Quaternion::Euler(0, 90, 0));
         RecordRotate(t.a, engine::Quaternion::identity(), t.a->rotation());
     },
     "list=a,b,c sel=a hidden= raised= a@0/0", "list=a,b,c sel=a hidden= raised= a@0/90"},
    {"ScaleChange", [](EditRecordsTest& t) { RecordScaleChange(t.a, 100, 150, "调整缩放操作", t.Apply()); },
     "list=a,b,c sel=a hidden= raised= a@0/0 applied=a:100",
     "list=a,b,c sel=a hidden= raised= a@0/0 applied=a:150"},
    {"Move",
     [](EditRecordsTest& t) {
         t.a->SetPosition({3, 0, 0});
         RecordMove(t.a, {0, 0, 0}, {3, 0, 0});
     },
     "list=a,b,c sel=a hidden= raised=-,a a@0/0", "list=a,b,c sel=a hidden= raised=-,a a@3/0"},
    {"DeleteAll",
     [](EditRecordsTest& t) {
         t.controller->SetCurrentProduct(nullptr);
         // A copy is needed because TakeOut removes entries from the controller's list, which
         // would invalidate a loop running over that list itself.
         const std::vector<engine::Ref<engine::Transform>> placed = t.controller->products;
         RecordDeleteAll(placed);
         for (const auto& product : placed)
             t.TakeOut(product.get());
     },
     "list=a,b,c sel=- hidden= raised= a@0/0", "list= sel=- hidden=a,b,c raised= a@0/0"},
    {"Delete",
     [](EditRecordsTest& t) {
         // Recorded while a is still listed and selected. Undo appends it after b and c and
         // selects it again; redo hides it and clears the selection.
         RecordDelete(t.a);
         t.TakeOut(t.a);
         t.controller->SetCurrentProduct(nullptr);
     },
     "list=b,c,a sel=a hidden= raised=-,a a@0/0", "list=b,c sel=- hidden=a raised=- a@0/0"},
};

INSTANTIATE_TEST_SUITE_P(EveryEditKind, EditKindTest, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(EditRecordsTest, TwoUndosRestoreTheMoveThenTheSelectionBeforeIt) {
    // Makes b the earlier selection, so the second undo has to return to something other than the
    // fixture's initial a.
    controller->SetCurrentProduct(b);
    Reselect(a); // the tap on a
    RecordSelect(b, a);
    a->SetPosition({2, 0, 0});
    RecordMove(a, {0, 0, 0}, {2, 0, 0});
    State();

    Undo();
    EXPECT_EQ(State(), "list=a,b,c sel=a hidden= raised=-,a a@0/0");
    Undo();
    EXPECT_EQ(State(), "list=a,b,c sel=b hidden= raised=-,b a@0/0");
}

// A record whose product a was destroyed (the overtime path), and the room after undo, redo, undo.
struct GoneCase {
    const char* name;
    // Only adds the record and does not perform the edit; what follows shows how undo and redo
    // treat it.
    std::function<void(EditRecordsTest&)> record;
    // Holds the selections raised by all three steps together, and no pose, since a is gone.
    const char* after;
};

class GoneProductTest : public EditRecordsTest, public testing::WithParamInterface<GoneCase> {};

TEST_P(GoneProductTest, IsLeftAloneByUndoAndRedo) {
    controller->SetCurrentProduct(nullptr);
    GetParam().record(*this);
    // Watches the product so the test can confirm it is really destroyed after the frame, before
    // any record runs.
    const engine::Ref<engine::Transform> gone(a);
    controller->RemoveProduct(a);
    engine::Destroy(a->gameObject());
    harness.Frame();
    ASSERT_FALSE(gone);
    // The raw pointer now dangles, and State would read through it.
    a = nullptr;
    State();
    Undo();
    Redo();
    Undo();
    EXPECT_EQ(State(), GetParam().after);
}

// The raised lists add up step by step. For Select, undo gives "-,b", redo finds a gone and gives
// "-,-", and the second undo gives "-,b" again. Move gives "-,-" on each step, hence six entries.
const GoneCase kGoneCases[] = {
    {"Select", [](EditRecordsTest& t) { RecordSelect(t.b, t.a); },
     "list=b,c sel=b hidden= raised=-,b,-,-,-,b"},
    {"Copy", [](EditRecordsTest& t) { RecordCopy(t.a); }, "list=b,c sel=- hidden= raised=-,-"},
    {"Replace", [](EditRecordsTest& t) { RecordReplace(t.a, t.b); }, "list=c sel=- hidden=b raised=-,-,-"},
    {"Rotate",
     [](EditRecordsTest& t) {
         RecordRotate(t.a, engine::Quaternion::identity(), engine::Quaternion::Euler(0, 90, 0));
     },
     "list=b,c sel=- hidden= raised="},
    {"ScaleChange", [](EditRecordsTest& t) { RecordScaleChange(t.a, 100, 120, "亮度调节操作", t.Apply()); },
     "list=b,c sel=- hidden= raised="},
    {"Move",
     [](EditRecordsTest& t) {
         RecordMove(t.a, {1, 0, 0}, {2, 0, 0});
     },
     "list=b,c sel=- hidden= raised=-,-,-,-,-,-"},
    {"DeleteAll",
     [](EditRecordsTest& t) {
         // Product b survives, so the record still acts on it: redo takes it out, leaving c, and
         // the last undo appends it, giving c,b.
         RecordDeleteAll({t.a, t.b});
     },
     "list=c,b sel=- hidden= raised="},
    {"Delete", [](EditRecordsTest& t) { RecordDelete(t.a); }, "list=b,c sel=- hidden= raised=-,-,-,-,-"},
};

INSTANTIATE_TEST_SUITE_P(EveryKindWithAProduct, GoneProductTest, testing::ValuesIn(kGoneCases),
                         [](const testing::TestParamInfo<GoneCase>& info) { return info.param.name; });

TEST_F(EditRecordsTest, UndoAndRedoNeverSelectAHiddenOrUnlistedProduct) {
    // a was selected by a tap, then left the room without a record (a delete while loading).
    RecordSelect(nullptr, a);
    // The product really stands at 0, so a position of 1 after undo proves that the record moved
    // it even while hidden.
    RecordMove(a, {1, 0, 0}, {2, 0, 0});
    TakeOut(a);
    controller->SetCurrentProduct(nullptr);
    State();
    Undo();
    EXPECT_EQ(State(), "list=b,c sel=- hidden=a raised=-,- a@1/0"); // moved back, not selected
    Undo();
    Redo();
    EXPECT_EQ(State(), "list=b,c sel=- hidden=a raised=-,-,-,- a@1/0");

    // Shown but no longer listed, or listed but hidden: neither is placed.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown, unlisted" : "listed, hidden");
        a->gameObject()->SetActive(shown);
        if (!shown) controller->products.emplace_back(a);
        // The Select is already redone here, so this pair redoes and undoes the Move and leaves
        // the history at the same point for the next pass.
        Redo();
        Undo();
        EXPECT_EQ(controller->CurrentProduct(), nullptr);
    }
}

TEST_F(EditRecordsTest, RedoOfDeleteAllTakesOutExactlyTheRecordedProducts) {
    controller->SetCurrentProduct(nullptr);
    // Leaves c out of the record, so undo appends a and b behind it.
    RecordDeleteAll({a, b});
    TakeOut(a);
    TakeOut(b);
    State();
    Undo();
    EXPECT_EQ(State(), "list=c,a,b sel=- hidden= raised= a@0/0");

    // Placed since (still loading, so without a record) and selected by the assembly.
    engine::Transform* d = Place("d");
    controller->SetCurrentProduct(d);
    Redo();
    // The single "d" comes from selecting d above; redo raises nothing because the selected
    // product is not one it removes.
    EXPECT_EQ(State(), "list=c,d sel=d hidden=a,b raised=d a@0/0");

    // A recorded product that is selected when redo takes it out leaves no hidden selection.
    Undo();
    controller->SetCurrentProduct(b);
    State();
    Redo();
    EXPECT_EQ(State(), "list=c,d sel=- hidden=a,b raised=- a@0/0");
}

TEST_F(EditRecordsTest, PropertyRecordsActOnTheirOwnPlacedProductOnly) {
    RecordScaleChange(a, 100, 80, "宽度缩放操作", Apply());
    EXPECT_EQ(history->revocationBehaviours.back()->description, "宽度缩放操作");
    // Selecting b separates the record's product from the current selection: the value must still
    // go to a.
    controller->SetCurrentProduct(b); // not recorded: by the menus
    State();
    Undo();
    EXPECT_EQ(State(), "list=a,b,c sel=b hidden= raised= a@0/0 applied=a:100");
    Redo();
    EXPECT_EQ(State(), "list=a,b,c sel=b hidden= raised= a@0/0 applied=a:80");

    // With a no longer placed, neither step may call the callback, so the text has no applied
    // part.
    TakeOut(a);
    Undo();
    Redo();
    EXPECT_EQ(State(), "list=b,c sel=b hidden=a raised= a@0/0");

    // Without an apply callback the record does nothing.
    RecordScaleChange(b, 100, 120, "调整缩放操作", {});
    Undo();
    EXPECT_EQ(State(), "list=b,c sel=b hidden=a raised= a@0/0");
}

} // namespace
} // namespace app
