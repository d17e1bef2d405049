/*
 * Tests the undo and redo history and the kinds of record it holds. A record's Init builds it and
 * adds it to the current history, where undo takes the newest record, runs its undo callback and
 * moves it to the redo list, and redo does the reverse. After such a change the listeners receive
 * the new length of the list, which the fixture collects in undoCounts and redoCounts. The derived
 * fixtures add numbered records and then real buttons, so the later tests build on the earlier
 * setup.
 */
#include "editing/RevocationCantroller.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

class RevocationCantrollerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The history has to exist before a record is made, because Init is not given one and
        // finds it through the current instance.
        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        history->revocation_action.Add([this](int count) { undoCounts.push_back(count); });
        history->recover_action.Add([this](int count) { redoCounts.push_back(count); });
        product = engine::SceneObject::Create("1")->transform();
    }

    // The simplest record, with empty callbacks, for tests that look at the lists and not at what
    // undoing does.
    std::shared_ptr<RevocationBehaviour> Record() { return CreateNewProductBehaviour::Init(product, {}, {}); }

    test::Harness harness;
    RevocationCantroller* history = nullptr;
    engine::Transform* product = nullptr;
    std::vector<int> undoCounts;
    std::vector<int> redoCounts;
};

TEST_F(RevocationCantrollerTest, FullHistoryDropsTheOldestRecord) {
    struct Case {
        int maxCount;
        int pushes;
        std::size_t kept;
    };
    for (const Case c : {Case{10, 11, 10}, Case{10, 3, 3}, Case{3, 5, 3}, Case{1, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.maxCount) + " / " + std::to_string(c.pushes));
        // Clearing the list directly tells no listener, so undoCounts holds just the counts from
        // this case's pushes.
        history->revocationBehaviours.clear();
        undoCounts.clear();
        history->maxCount = c.maxCount;
        std::vector<std::shared_ptr<RevocationBehaviour>> pushed;
        for (int i = 0; i < c.pushes; ++i)
            pushed.push_back(Record());
        // With a limit of 3 and 5 pushes, the first two records are dropped and the last three
        // stay in the order they were pushed.
        ASSERT_EQ(history->revocationBehaviours.size(), c.kept);
        // The newest ones, oldest first.
        EXPECT_TRUE(std::equal(history->revocationBehaviours.begin(), history->revocationBehaviours.end(),
                               pushed.end() - static_cast<std::ptrdiff_t>(c.kept)));
        // The count is reported after the oldest record was dropped, so a listener ends at the
        // limit and not at one above it.
        EXPECT_EQ(undoCounts.back(), static_cast<int>(c.kept));
    }
}

TEST_F(RevocationCantrollerTest, PushClearsRedoOnlyWhenAsked) {
    // Put in directly, without a notification, so that any entry in redoCounts comes from the
    // pushes below.
    history->recoverBehaviours.push_back(std::make_shared<RevocationBehaviour>());
    history->AddRevocationBehaviours(std::make_shared<RevocationBehaviour>(), false);
    EXPECT_EQ(history->recoverBehaviours.size(), 1u);
    EXPECT_TRUE(redoCounts.empty());
    EXPECT_EQ(undoCounts, std::vector<int>{1});

    Record(); // records of edits clear the redo list
    EXPECT_TRUE(history->recoverBehaviours.empty());
    EXPECT_EQ(redoCounts, std::vector<int>{0});
    EXPECT_EQ(undoCounts, (std::vector<int>{1, 2}));
}

TEST_F(RevocationCantrollerTest, RecordsCallTheirActionsWithTheirProducts) {
    std::vector<std::string> calls;
    // A record hands over a null product once the product is destroyed, so the name has to cope
    // with that.
    auto name = [](engine::Transform* t) { return t ? t->gameObject()->name : std::string("none"); };
    engine::Transform* newer = engine::SceneObject::Create("2")->transform();

    auto created = CreateNewProductBehaviour::Init(
        product, [&](engine::Transform* p) { calls.push_back("undo add " + name(p)); },
        [&](engine::Transform* p) { calls.push_back("redo add " + name(p)); });
    auto replaced = ReplaceBehaviour::Init(
        product, newer,
        [&](engine::Transform* o, engine::Transform* n) {
            calls.push_back("undo replace " + name(o) + name(n));
        },
        [&](engine::Transform* o, engine::Transform* n) {
            calls.push_back("redo replace " + name(o) + name(n));
        });
    EXPECT_EQ(created->description, "新增操作");
    EXPECT_EQ(replaced->description, "替换操作");
    EXPECT_EQ(history->revocationBehaviours,
              (std::vector<std::shared_ptr<RevocationBehaviour>>{created, replaced}));

    // Executing a record directly runs its callbacks but leaves the history's lists alone; moving
    // records between them is the work of the history.
    created->ExecuteRevocation();
    created->ExecuteRecover();
    replaced->ExecuteRevocation();
    replaced->ExecuteRecover();
    // A product that is gone arrives as none.
    engine::Destroy(product->gameObject());
    // The record does not keep its product alive. After this frame the destroyed one reads as
    // null, while the newer one is still passed on.
    harness.Frame();
    replaced->ExecuteRevocation();
    EXPECT_EQ(calls, (std::vector<std::string>{"undo add 1", "redo add 1", "undo replace 12",
                                               "redo replace 12", "undo replace none2"}));

    // Without callbacks a record does nothing.
    auto silent = ReplaceBehaviour::Init(nullptr, newer, {}, {});
    EXPECT_NO_THROW(silent->ExecuteRevocation());
    EXPECT_NO_THROW(silent->ExecuteRecover());
}

TEST_F(RevocationCantrollerTest, WithoutAHistoryRecordsAreDropped) {
    engine::Destroy(history->gameObject());
    harness.Frame();
    ASSERT_EQ(RevocationCantroller::Instance(), nullptr);
    // Init still returns a usable record when there is no history to add it to, so callers need no
    // check for this case.
    auto record = Record();
    EXPECT_EQ(record->description, "新增操作");
}

// The values a callback received, as text.
std::string Text(engine::Transform* product) {
    return product ? product->gameObject()->name : "none";
}
// These overloads have to stand above the test with the generic callback. Its calls to Text depend
// on the argument types, and for int or the engine's types a later overload in this namespace
// would not be found.
std::string Text(int value) {
    return std::to_string(value);
}
std::string Text(engine::Vector3 v) {
    // Rounded to whole numbers, so that small float errors, above all from turning a quaternion
    // into angles, do not break the text comparison.
    return "(" + std::to_string(std::lround(v.x)) + " " + std::to_string(std::lround(v.y)) + " " +
           std::to_string(std::lround(v.z)) + ")";
}
std::string Text(engine::Quaternion q) {
    return "yaw " + std::to_string(std::lround(q.eulerAngles().y));
}
std::string Text(const std::vector<engine::Ref<engine::Transform>>& products) {
    std::string text = "[";
    for (const auto& product : products)
        text += (text.size() > 1 ? " " : "") + Text(product.get());
    return text + "]";
}

TEST_F(RevocationCantrollerTest, EveryKindCallsItsCallbacksWithAllItsValuesInOrder) {
    std::vector<std::string> calls;
    // A callback of any kind writing what it received.
    auto log = [&calls](std::string which) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // when the record calls back. The parameter pack lets one lambda fit the callback
        // signature of any kind.
        return [&calls, which](const auto&... values) {
            std::string text = which;
            ((text += " " + Text(values)), ...);
            calls.push_back(text);
        };
    };
    engine::Transform* other = engine::SceneObject::Create("2")->transform();
    const engine::Quaternion q0 = engine::Quaternion::Euler(0, 10, 0);
    const engine::Quaternion q1 = engine::Quaternion::Euler(0, 40, 0);

    struct Kind {
        // A function and not a finished record, so that each one is made inside the loop, where it
        // has to be the newest in the history.
        std::function<std::shared_ptr<RevocationBehaviour>()> make;
        std::string description;
        std::string values;
    };
    const Kind kinds[] = {
        {[&] { return CancelSelectBehaviour::Init(product, log("undo"), log("redo")); }, "取消选中操作", "1"},
        {[&] { return CopyBehaviour::Init(product, log("undo"), log("redo")); }, "复制操作", "1"},
        {[&] { return CreateNewProductBehaviour::Init(product, log("undo"), log("redo")); }, "新增操作", "1"},
        {[&] { return ReplaceBehaviour::Init(product, other, log("undo"), log("redo")); }, "替换操作", "1 2"},
        {[&] { return RotateBehaviour::Init(product, q0, q1, log("undo"), log("redo")); }, "旋转物品操作",
         "1 yaw 10 yaw 40"},
        {[&] {
             // The label is an argument here, since one kind of record serves all the size rows
             // and the brightness; the other kinds bring their own description.
             return ScaleChangedBehaviour::Init(product, 100, 120, log("undo"), log("redo"), "长度缩放操作");
         },
         "长度缩放操作", "1 100 120"},
        {[&] { return SelectBehaviour::Init(nullptr, product, log("undo"), log("redo")); }, "选中操作",
         "none 1"},
        {[&] {
             return MoveProductBehaviour::Init(product, {1, 0, 2}, {3, 0, 4}, log("undo"), log("redo"));
         },
         "移动物品操作", "1 (1 0 2) (3 0 4)"},
        {[&] {
             return DeleteAllBehaviour::Init({product, other}, log("undo"), log("redo"));
         },
         "清空操作", "[1 2]"},
        {[&] { return DeleteBehaviour::Init(product, log("undo"), log("redo")); }, "删除操作", "1"},
        {[&] { return HighChangedBehaviour::Init(product, 0, 35, log("undo"), log("redo")); }, "调整高度操作",
         "1 0 35"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.description);
        calls.clear();
        const std::shared_ptr<RevocationBehaviour> record = kind.make();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->description, kind.description);
        // There are more kinds than the history keeps by default, so the oldest may already be
        // dropped. Looking at the newest record is not affected by that.
        EXPECT_EQ(history->revocationBehaviours.back(), record);
        record->ExecuteRevocation();
        record->ExecuteRecover();
        // Undo and redo receive the same values in the same order, old before new. The callback
        // itself has to pick the one it needs.
        EXPECT_EQ(calls, (std::vector<std::string>{"undo " + kind.values, "redo " + kind.values}));
    }
}

TEST_F(RevocationCantrollerTest, AddedCallbacksReplaceTheGivenOnes) {
    std::vector<int> heights;
    // The -1 would show up in heights if the given redo callback still ran beside or instead of
    // the added one.
    auto record = HighChangedBehaviour::Init(product, 10, 20, {},
                                             [&](engine::Transform*, int, int) { heights.push_back(-1); });
    record->Addrevocation_action([&](engine::Transform*, int before, int) { heights.push_back(before); });
    record->Addrecover_action([&](engine::Transform*, int, int after) { heights.push_back(after); });
    history->On_Button_Revocation();
    history->On_Button_Recover();
    EXPECT_EQ(heights, (std::vector<int>{10, 20}));
}

TEST_F(RevocationCantrollerTest, OnlyAChangedRotationIsRecordedWhileAnyMoveIs) {
    const engine::Quaternion start = engine::Quaternion::Euler(0, 30, 0);
    struct Case {
        engine::Quaternion end;
        bool recorded;
    };
    // The dot product is the cosine of half the angle between the rotations. For 0.05 degrees it
    // is about 0.9999999, above the limit, and for 0.2 degrees about 0.9999985, below it. The
    // negated quaternion gives -1 and has to count as equal, so the sign must not matter.
    const Case cases[] = {
        {start, false},
        {engine::Quaternion(-start.x, -start.y, -start.z, -start.w), false}, // the same rotation
        {engine::Quaternion::Euler(0, 30.05f, 0), false},                    // dot above 0.999999
        {engine::Quaternion::Euler(0, 30.2f, 0), true},
        {engine::Quaternion::Euler(0, 120, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.end));
        history->revocationBehaviours.clear();
        const auto record = RotateBehaviour::Init(product, start, c.end, {}, {});
        // An unchanged rotation gives a null pointer, so a caller has to check the result before
        // using it.
        EXPECT_EQ(static_cast<bool>(record), c.recorded);
        EXPECT_EQ(history->revocationBehaviours.size(), c.recorded ? 1u : 0u);
    }
    history->revocationBehaviours.clear();
    // A move has no such check: equal start and end positions still make a record.
    MoveProductBehaviour::Init(product, {1, 0, 1}, {1, 0, 1}, {}, {});
    EXPECT_EQ(history->revocationBehaviours.size(), 1u);
}

// Records that write "undo n" and "redo n" into calls.
class HistoryWalkTest : public RevocationCantrollerTest {
  protected:
    std::shared_ptr<RevocationBehaviour> Edit(int n) {
        // The number is both the old and the new height, so undo and redo write the same one, and
        // Values can read it from oldPosition.
        return HighChangedBehaviour::Init(
            product, n, n,
            [this](engine::Transform*, int v, int) { calls.push_back("undo " + std::to_string(v)); },
            [this](engine::Transform*, int v, int) { calls.push_back("redo " + std::to_string(v)); });
    }
    // The cast has no check at run time, so the lists given here may hold just records made by
    // Edit.
    std::vector<int> Values(const std::vector<std::shared_ptr<RevocationBehaviour>>& records) const {
        std::vector<int> values;
        for (const auto& record : records)
            values.push_back(static_cast<const HighChangedBehaviour&>(*record).oldPosition);
        return values;
    }

    std::vector<std::string> calls;
};

TEST_F(HistoryWalkTest, UndoAndRedoMoveRecordsBetweenTheListsAndANewEditEndsRedo) {
    for (int n = 1; n <= 3; ++n)
        Edit(n);
    undoCounts.clear();
    redoCounts.clear();

    history->On_Button_Revocation();
    history->On_Button_Revocation();
    EXPECT_EQ(calls, (std::vector<std::string>{"undo 3", "undo 2"}));
    EXPECT_EQ(Values(history->revocationBehaviours), std::vector<int>{1});
    // The redo list is in the order of undoing, so the record undone last is at its end, and redo
    // takes it from there.
    EXPECT_EQ(Values(history->recoverBehaviours), (std::vector<int>{3, 2}));
    EXPECT_EQ(undoCounts, (std::vector<int>{2, 1}));
    EXPECT_EQ(redoCounts, (std::vector<int>{1, 2}));

    // Redo brings the record undone last back and keeps the other redo record.
    history->On_Button_Recover();
    EXPECT_EQ(calls.back(), "redo 2");
    EXPECT_EQ(Values(history->revocationBehaviours), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(history->recoverBehaviours), std::vector<int>{3});
    EXPECT_EQ(redoCounts.back(), 1);

    // A new edit empties the redo list.
    redoCounts.clear();
    Edit(4);
    // Record 3 could still be redone until now. After a new edit it no longer fits the state of
    // the scene, so it goes, and the listeners hear of it once with a count of 0.
    EXPECT_TRUE(history->recoverBehaviours.empty());
    EXPECT_EQ(redoCounts, std::vector<int>{0});
    EXPECT_EQ(Values(history->revocationBehaviours), (std::vector<int>{1, 2, 4}));

    // Redo with an empty list does nothing.
    calls.clear();
    history->On_Button_Recover();
    EXPECT_TRUE(calls.empty());
}

TEST_F(HistoryWalkTest, ElevenEditsCanBeUndoneTenTimes) {
    for (int n = 1; n <= 11; ++n)
        Edit(n);
    for (int i = 0; i < 12; ++i)
        history->On_Button_Revocation();
    // The eleventh edit pushed record 1 out, so ten undos run from 11 down to 2 and the last two
    // calls find an empty list.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls.front(), "undo 11");
    EXPECT_EQ(calls.back(), "undo 2");
    EXPECT_EQ(history->recoverBehaviours.size(), 10u);
    // Ten redos bring them all back, oldest undone first.
    for (int i = 0; i < 11; ++i)
        history->On_Button_Recover();
    // Ten undos and ten redos; the eleventh redo has nothing left to act on.
    EXPECT_EQ(calls.size(), 20u);
    EXPECT_EQ(calls.back(), "redo 11");
    EXPECT_EQ(Values(history->revocationBehaviours), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(HistoryWalkTest, RemovingRefusesAnIndexOutsideTheList) {
    Edit(1);
    Edit(2);
    // Leaves one record in each list, so 0 is the one valid index and 1 is the first one past the
    // end.
    history->On_Button_Revocation();
    undoCounts.clear();
    redoCounts.clear();
    {
        // The capture ends with this block, before the valid removals that follow. A refused index
        // logs an error and leaves the list and its listeners alone.
        test::LogCapture log;
        for (int index : {-1, 1})
            history->DelRevocationBehaviours(index);
        history->DelRecoverBehaviours(1);
        EXPECT_EQ(log.errors.size(), 3u);
        EXPECT_TRUE(log.contains("no record 1 in the redo list of 1"));
    }
    EXPECT_TRUE(undoCounts.empty());
    EXPECT_TRUE(redoCounts.empty());

    // Removing a record reports the new count but runs no callback, which is why calls still holds
    // just the undo from above.
    history->DelRevocationBehaviours(0);
    history->DelRecoverBehaviours(0);
    EXPECT_EQ(undoCounts, std::vector<int>{0});
    EXPECT_EQ(redoCounts, std::vector<int>{0});
    history->On_Button_Revocation(); // empty: nothing
    EXPECT_EQ(calls, std::vector<std::string>{"undo 2"});
}

// The scene sets the buttons after adding the history; they are bound when it starts.
class HistoryButtonsTest : public HistoryWalkTest {
  protected:
    void SetUp() override {
        HistoryWalkTest::SetUp();
        undo = engine::SceneObject::Create("undo")->AddComponent<engine::Button>();
        redo = engine::SceneObject::Create("redo")->AddComponent<engine::Button>();
        // Both start switched off, so a button found interactable later was switched on by the
        // history.
        undo->interactable = redo->interactable = false;
        history->revocationButton = undo;
        history->recoverButton = redo;
        // The history starts in this frame and binds the buttons, so they have to be set before
        // it.
        harness.Frame();
    }
    static void Click(engine::Button* button) { button->OnPointerClick({}); }

    engine::Button* undo = nullptr;
    engine::Button* redo = nullptr;
};

TEST_F(HistoryButtonsTest, ButtonsActAndAreInteractableExactlyWhenTheyCanAct) {
    Edit(1);
    EXPECT_TRUE(undo->interactable);
    EXPECT_FALSE(redo->interactable);

    Click(undo);
    EXPECT_EQ(calls, std::vector<std::string>{"undo 1"});
    // The one record has moved to the other list, so the two buttons swap their states with it.
    EXPECT_FALSE(undo->interactable);
    EXPECT_TRUE(redo->interactable);

    Click(redo);
    EXPECT_EQ(calls.back(), "redo 1");
    EXPECT_TRUE(undo->interactable);
    EXPECT_FALSE(redo->interactable);

    // Undo, then a new edit: redo is off again.
    Click(undo);
    Edit(2);
    EXPECT_TRUE(undo->interactable);
    EXPECT_FALSE(redo->interactable);
}

TEST_F(HistoryButtonsTest, AHistoryGoneLeavesItsButtonsAlone) {
    Edit(1);
    engine::Destroy(history->gameObject());
    harness.Frame();
    // Switched on by hand, so that a click without effect cannot be put down to a disabled button.
    undo->interactable = true;
    Click(undo);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RevocationCantrollerTest, EitherButtonMayBeAbsent) {
    // A scene's history with a redo button only; it becomes the current one.
    auto* scene = engine::SceneObject::Create("second")->AddComponent<RevocationCantroller>();
    auto* redo = engine::SceneObject::Create("redo")->AddComponent<engine::Button>();
    scene->recoverButton = redo;
    harness.Frame();
    // The record goes to the second history, and undoing it there works without an undo button and
    // still switches the redo button on.
    Record();
    scene->On_Button_Revocation();
    EXPECT_TRUE(redo->interactable);
    EXPECT_EQ(scene->recoverBehaviours.size(), 1u);
}

} // namespace
} // namespace app
