/*
 * Tests the component that watches a placed product, both its timer for a description that has not
 * come and its lifting of a product that is moved onto another. The fixture places one product at
 * the origin and takes the component from it. Time passes through harness.Advance and the scene
 * moves on through Step, so nothing waits in real time. When the time runs out, the flag, the log
 * entry and the warning come first; the product goes once the warning is released.
 */
#include "editing/ProductsInfo.h"

#include "editing/HighControllerSlider.h"
#include "session/ResourceManager.h"
#include "shell/SessionHub.h"
#include "shell/SimpleTimer.h"
#include "shell/WarningPanel.h"
#include "tests/editing/EditingFixture.h"

namespace app::editing_test {
namespace {

class ProductsInfoTest : public EditingTest {
  protected:
    ProductsInfoTest() {
        product = Place({0, 0, 0});
        info = product->GetComponent<ProductsInfo>();
    }

    WarningPanel* Warning() const { return uiRoot->gameObject()->GetComponentInChildren<WarningPanel>(true); }

    static std::string HttpLog() {
        std::string all;
        for (const auto& [name, text] : ResourceManager::ReadAllFile("log/httplog"))
            all += text;
        return all;
    }

    engine::Transform* product = nullptr;
    ProductsInfo* info = nullptr;
};

TEST_F(ProductsInfoTest, NoDescriptionIn15SecondsWarnsThenRemovesTheProduct) {
    info->BeginTimer();
    ASSERT_TRUE(info->timer);
    controller->SetCurrentProduct(product);
    // 14.9 and then 0.2 seconds make 15.1, so the two groups of checks lie on either side of the
    // 15 second limit.
    harness.Advance(14.9);
    EXPECT_FALSE(info->isovertime);
    EXPECT_EQ(Warning(), nullptr);
    harness.Advance(0.2);
    EXPECT_TRUE(info->isovertime);
    EXPECT_FALSE(info->timer);
    EXPECT_NE(HttpLog().find(R"({"id":")" + RecordOf(product).id +
                             R"(","name":"GetProductInfo","loadingtime":"-1"})"),
              std::string::npos)
        << HttpLog();
    WarningPanel* warning = Warning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->Text_Contont->text, SessionHub::Language("loadmodelovertime"));
    // A late description: its stop changes nothing, and the flag tells the caller not to queue.
    info->StopTimer();
    EXPECT_TRUE(info->isovertime);
    // Until the warning closes the product stays.
    EXPECT_EQ(controller->products.size(), 1u);
    // The Ref is taken while the product still exists: it turns false on destruction, which a raw
    // pointer could not show.
    const engine::Ref<engine::Transform> placed(product);
    warning->OnPointerUp({});
    harness.Frame();
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_TRUE(controller->products.empty());
    EXPECT_FALSE(placed);
}

TEST_F(ProductsInfoTest, AStoppedTimerNeverFires) {
    info->BeginTimer();
    info->StopTimer();
    EXPECT_FALSE(info->timer);
    harness.Advance(20);
    EXPECT_FALSE(info->isovertime);
    EXPECT_EQ(Warning(), nullptr);
    EXPECT_EQ(HttpLog(), "");
    info->StopTimer(); // again: nothing to stop
}

TEST_F(ProductsInfoTest, AProductSetDownOnAFloorProductStandsOnItsTop) {
    engine::Transform* table = Place({5, 0, 0});
    RecordOf(table).High = 10;
    RecordOf(table).Scale = 50;
    // The table's top follows from its collider and record: a height of 0.8 at Scale 50 is 0.4, or
    // 40 in the units of High, and its own High of 10 comes on top. The sum of 50 corresponds to y
    // 0.5.
    table->GetComponent<engine::BoxCollider>()->size = {1, 0.8f, 1};
    RecordOf(product).isontables = true;
    product->GetComponent<engine::BoxCollider>()->isTrigger = true;
    controller->SetCurrentProduct(product);
    Step();
    ASSERT_EQ(RecordOf(product).High, 0);
    product->SetPosition({5, 0.5f, 0}); // moved onto the table
    Step();
    EXPECT_EQ(RecordOf(product).High, 10 + 40);
    EXPECT_EQ(controller->highControllerSlider->_Value(), 50);
    EXPECT_FLOAT_EQ(product->position().y, 0.5f);
}

TEST_F(ProductsInfoTest, OnlyTheSelectedTableProductOverAFloorProductIsLifted) {
    Place({5, 0, 0}, 1); // a wall product
    Place({-5, 0, 0});   // a table
    product->GetComponent<engine::BoxCollider>()->isTrigger = true;
    controller->SetCurrentProduct(product);
    const struct {
        const char* what;
        engine::Vector3 at;
        bool isontables;
        bool selected;
    } cases[] = {
        {"over a wall product", {5, 0.5f, 0}, true, true},
        {"not allowed on tables", {-5, 0.5f, 0}, false, true},
        {"not selected", {-5, 0.5f, 0}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        product->SetPosition({0, 0, 0});
        // A step back at the origin first, so that each case starts away from both neighbours and
        // with nothing left over from the case before.
        Step();
        RecordOf(product).isontables = c.isontables;
        controller->SetCurrentProduct(c.selected ? product : nullptr);
        product->SetPosition(c.at);
        Step();
        EXPECT_EQ(RecordOf(product).High, 0);
    }
}

} // namespace
} // namespace app::editing_test
