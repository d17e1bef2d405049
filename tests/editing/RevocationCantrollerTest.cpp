#include "editing/RevocationCantroller.h"

#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace app {
namespace {

class RevocationCantrollerTest : public testing::Test {
  protected:
    void SetUp() override {
        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        history->revocation_action.Add([this](int count) { undoCounts.push_back(count); });
        history->recover_action.Add([this](int count) { redoCounts.push_back(count); });
        product = engine::SceneObject::Create("1")->transform();
    }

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
        history->revocationBehaviours.clear();
        undoCounts.clear();
        history->maxCount = c.maxCount;
        std::vector<std::shared_ptr<RevocationBehaviour>> pushed;
        for (int i = 0; i < c.pushes; ++i)
            pushed.push_back(Record());
        ASSERT_EQ(history->revocationBehaviours.size(), c.kept);
        // The newest ones, oldest first.
        EXPECT_TRUE(std::equal(history->revocationBehaviours.begin(), history->revocationBehaviours.end(),
                               pushed.end() - static_cast<std::ptrdiff_t>(c.kept)));
        EXPECT_EQ(undoCounts.back(), static_cast<int>(c.kept));
    }
}

TEST_F(RevocationCantrollerTest, PushClearsRedoOnlyWhenAsked) {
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

    created->ExecuteRevocation();
    created->ExecuteRecover();
    replaced->ExecuteRevocation();
    replaced->ExecuteRecover();
    // A product that is gone arrives as none.
    engine::Destroy(product->gameObject());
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
    auto record = Record();
    EXPECT_EQ(record->description, "新增操作");
}

} // namespace
} // namespace app
