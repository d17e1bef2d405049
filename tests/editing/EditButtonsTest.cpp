/*
 * Clicks the edit panel's copy, delete and cancel buttons, or calls the controller directly, and
 * follows what happens to the product list, the selection and the undo history. A loaded product
 * that is deleted is hidden and kept, so that its record can bring it back. A loading one leaves
 * no record, and its load and timer are stopped instead. The fixture replaces the load cancel with
 * a list of uids, which shows for which products it was called.
 */
#include "editing/RevocationBehaviour.h"
#include "shell/SimpleTimer.h"
#include "shell/WarningPanel.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace app::editing_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// The edit panel's buttons bound by the controller when it starts, and the model assembly's cancel
// written down.
class EditButtonsTest : public EditingTest {
  protected:
    EditButtonsTest() {
        controller->button_Cancel = Button("button_Cancel");
        controller->button_Copy = Button("button_Copy");
        controller->button_Delete = Button("button_Delete");
        controller->panal_ProductIntroduce = engine::SceneObject::Create("panal_ProductIntroduce");
        controller->stopObjfile = [this](std::int64_t uid) { stopped.push_back(uid); };
        // The step has to follow the assignments. A button given to the controller after its start
        // would have no listener, and the clicks in the tests would do nothing.
        Step();
    }

    static engine::Button* Button(const char* name) {
        return engine::SceneObject::Create(name)->AddComponent<engine::Button>();
    }
    static void Click(const engine::Ref<engine::Button>& button) { button->onClick.Raise(); }

    // Selecting directly on the controller adds no record, so the tests can count from zero the
    // records that their clicks make.
    engine::Transform* Select(Vector3 position, bool loading = false) {
        engine::Transform* product = Place(position, 0, loading);
        controller->SetCurrentProduct(product);
        return product;
    }
    // Compares by identity. A deleted product still exists as a hidden object, so being listed and
    // being alive have to be checked apart.
    bool Listed(const engine::Transform* product) const {
        return std::any_of(controller->products.begin(), controller->products.end(),
                           [product](const engine::Ref<engine::Transform>& p) { return p == product; });
    }
    bool WarningShown() const { return uiRoot->gameObject()->GetComponentInChildren<WarningPanel>(true); }
    static std::int64_t Uid(engine::Transform* product) { return RecordOf(product).uid; }

    std::vector<std::int64_t> stopped;
};

// The source gets a distinct value in each field of interest, so that afterwards a field that was
// carried over can be told from one that was reset.
TEST_F(EditButtonsTest, ACopyIsAnOwnProductInTheSamePlaceSelectedAndRecorded) {
    engine::Transform* source = Select({1, 0, 2});
    source->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    ProductItemData& record = RecordOf(source);
    record.name = "sofa";
    record.Brightness = 40;
    const nlohmann::ordered_json order = {{"colour", "red"}};
    record.SetOrder(&order);
    record.addsource = 2;
    record.replaceproduct = Place({5, 0, 5});
    auto* info = source->GetComponent<ProductsInfo>();
    info->text_Name = "sofa on the card";
    // The source's timer is running during the copy, to show that the copy does not take it over
    // and that copying does not stop it.
    info->BeginTimer();

    Click(controller->button_Copy);
    engine::Transform* copy = controller->CurrentProduct();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->position(), source->position());
    EXPECT_EQ(copy->rotation(), source->rotation());
    EXPECT_EQ(controller->products.back(), copy);
    // The copy gets a uid of its own, higher than the source's, and its object is named after it.
    EXPECT_EQ(copy->gameObject()->name, std::to_string(Uid(copy)));
    EXPECT_GT(Uid(copy), Uid(source));
    EXPECT_FALSE(ProductsController::IsLoading(*copy));

    // Plain values such as the name and brightness carry over. The order table, the replacement
    // and addsource start empty. Dorder holds the same entries in a list of its own, so a later
    // change to one product's order does not reach the other's.
    const ProductItemData& copied = RecordOf(copy);
    EXPECT_NE(&copied, &record);
    EXPECT_EQ(copied.name, "sofa");
    EXPECT_EQ(copied.Brightness, 40);
    EXPECT_EQ(copied.order(), nullptr); // the table stays with the source
    ASSERT_NE(record.order(), nullptr);
    ASSERT_NE(copied.Dorder, record.Dorder);
    ASSERT_EQ(copied.Dorder->size(), 1u);
    EXPECT_EQ(copied.Dorder->front().key, "colour");
    EXPECT_FALSE(copied.replaceproduct);
    EXPECT_EQ(copied.addsource, 0);
    EXPECT_EQ(copied.OBJFILES, record.OBJFILES); // the same model units

    const auto* copiedInfo = copy->GetComponent<ProductsInfo>();
    EXPECT_TRUE(copiedInfo->text_Name.empty());
    EXPECT_FALSE(copiedInfo->timer);
    EXPECT_TRUE(info->timer);
    EXPECT_EQ(info->text_Name, "sofa on the card");
    info->StopTimer();

    ASSERT_EQ(Records(), 1u);
    auto* recorded = LastRecord<CopyBehaviour>();
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->copyProduct.get(), copy);
    // Undo hides the copy, deselects it and takes it off the list. Redo shows and lists it again
    // but leaves nothing selected.
    history->On_Button_Revocation();
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_FALSE(Listed(copy));
    history->On_Button_Recover();
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(copy));
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

TEST_F(EditButtonsTest, AProductStillLoadingIsNotCopied) {
    test::LogCapture log;
    engine::Transform* loading = Select({0, 0, 0}, true);
    Click(controller->button_Copy);
    EXPECT_EQ(controller->CurrentProduct(), loading);
    EXPECT_EQ(controller->products.size(), 1u);
    EXPECT_EQ(Records(), 0u);
    EXPECT_TRUE(log.contains("still loading"));
}

TEST_F(EditButtonsTest, ARCopiesLandHalfAUnitFromTheSourceInTheGeneratorsDirections) {
    engine::Transform* source = Select({1, 0.5f, 2});
    // The generator is copied by value before the two copies draw from it. Putting it back later
    // makes GetCirclePoint return the same two points in the same order.
    std::mt19937 generator = controller->random;
    std::vector<engine::Transform*> copies;
    for (int i = 0; i < 2; ++i) {
        // Each copy becomes the selection, so the source is selected again; otherwise the second
        // copy would be placed from the first.
        controller->SetCurrentProduct(source);
        controller->Button_CopyAR();
        copies.push_back(controller->CurrentProduct());
    }
    EXPECT_EQ(Records(), 2u);
    // The same draws again give the offsets.
    controller->random = generator;
    for (engine::Transform* copy : copies) {
        ASSERT_NE(copy, source);
        const Vector2 expected = controller->GetCirclePoint(0.5f);
        const Vector3 offset = copy->position() - source->position();
        // The circle lies flat on the floor: its x and y become world x and z, and the height does
        // not change.
        EXPECT_NEAR(offset.x, expected.x, 1e-5f);
        EXPECT_NEAR(offset.z, expected.y, 1e-5f);
        EXPECT_EQ(offset.y, 0);
        EXPECT_NEAR(Vector2(offset.x, offset.z).magnitude(), 0.5f, 1e-5f);
    }
    EXPECT_GT((copies[0]->position() - copies[1]->position()).magnitude(), 1e-3f);
}

TEST_F(EditButtonsTest, RandomValuesStayInTheirRange) {
    // The range is half open, so 2 may come up and 5 may not. Circle points lie on the edge and
    // not inside, hence a length of 3 for each of them.
    for (int i = 0; i < 200; ++i) {
        const double value = controller->GetRandomValue(2, 5);
        EXPECT_GE(value, 2);
        EXPECT_LT(value, 5);
        EXPECT_NEAR(controller->GetCirclePoint(3).magnitude(), 3, 1e-5f);
    }
}

TEST_F(EditButtonsTest, DeleteHidesAndRecordsAndUndoBringsTheProductBackAtTheEnd) {
    engine::Transform* product = Select({0, 0, 0});
    engine::Transform* other = Place({2, 0, 0});
    Click(controller->button_Delete);
    EXPECT_FALSE(product->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(product));
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<DeleteBehaviour>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->delProduct.get(), product);
    EXPECT_EQ(stopped, std::vector<std::int64_t>{}); // a loaded product has no load to cancel

    history->On_Button_Revocation();
    EXPECT_TRUE(product->gameObject()->activeSelf());
    EXPECT_EQ(controller->CurrentProduct(), product);
    ASSERT_EQ(controller->products.size(), 2u);
    // The list began as product, other. Undo appends instead of putting the product back in its
    // old place, so the order is now other, product.
    EXPECT_EQ(controller->products[0], other);
    EXPECT_EQ(controller->products[1], product);
}

TEST_F(EditButtonsTest, DeletingALoadingProductCancelsItsLoadItsTimerAndItsDescription) {
    engine::Transform* loading = Select({0, 0, 0}, true);
    auto* info = loading->GetComponent<ProductsInfo>();
    info->BeginTimer();
    Click(controller->button_Delete);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(loading));
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_EQ(Records(), 0u);
    // The load is cancelled by uid, once. No record is made, so undo cannot bring back a product
    // whose model never arrived.
    EXPECT_EQ(stopped, std::vector<std::int64_t>{Uid(loading)});
    EXPECT_FALSE(info->timer);
    EXPECT_TRUE(info->isovertime); // a description that still comes is not queued
    // This reference turns false if its object is destroyed, so it can tell hidden from destroyed
    // after the steps below.
    const engine::Ref<engine::Transform> kept(loading);
    // These steps give a timer that was left running the time to bring up its warning.
    for (int i = 0; i < 20; ++i)
        Step(1);
    EXPECT_FALSE(WarningShown());
    EXPECT_TRUE(kept); // hidden, not destroyed
}

TEST_F(EditButtonsTest, AFailedLoadCancelIsLoggedAndTheDeleteGoesOn) {
    // The cancel throws in the middle of the delete. The error must be logged once with its text,
    // and the product must still be hidden and taken off the list.
    controller->stopObjfile = [](std::int64_t) { throw std::runtime_error("the queue is gone"); };
    test::LogCapture log;
    engine::Transform* loading = Select({0, 0, 0}, true);
    Click(controller->button_Delete);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(loading));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors.front().find("the queue is gone"), std::string::npos);
}

TEST_F(EditButtonsTest, DeleteAllRecordsTheLoadedProductsAndDropsTheLoadingOnes) {
    std::vector<engine::Transform*> loaded = {Place({0, 0, 0}), Place({1, 0, 0})};
    // The loading product stands between loaded ones, so the record has to leave it out and still
    // keep the others in order.
    engine::Transform* loading = Place({2, 0, 0}, 0, true);
    loading->GetComponent<ProductsInfo>()->BeginTimer();
    loaded.push_back(Place({3, 0, 0}));
    controller->SetCurrentProduct(loaded[1]);
    controller->ClearAllProducts();
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
    EXPECT_TRUE(controller->products.empty());
    for (engine::Transform* product : {loaded[0], loaded[1], loading, loaded[2]})
        EXPECT_FALSE(product->gameObject()->activeSelf());
    // Unlike the single delete, this one calls the load cancel for every product, loaded or not,
    // in list order.
    EXPECT_EQ(stopped,
              (std::vector<std::int64_t>{Uid(loaded[0]), Uid(loaded[1]), Uid(loading), Uid(loaded[2])}));
    EXPECT_FALSE(loading->GetComponent<ProductsInfo>()->timer);
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<DeleteAllBehaviour>();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->delProduct.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(record->delProduct[i], loaded[i]);

    // Undo brings the three loaded products back in their old order, while the loading one stays
    // hidden because the record does not hold it.
    history->On_Button_Revocation();
    ASSERT_EQ(controller->products.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(controller->products[i], loaded[i]);
        EXPECT_TRUE(loaded[i]->gameObject()->activeSelf());
    }
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    for (int i = 0; i < 20; ++i)
        Step(1);
    EXPECT_FALSE(WarningShown());
}

TEST_F(EditButtonsTest, DeleteAllInAnEmptyRoomStillRecords) {
    controller->ClearAllProducts();
    ASSERT_EQ(Records(), 1u);
    auto* record = LastRecord<DeleteAllBehaviour>();
    ASSERT_NE(record, nullptr);
    // Even with nothing to delete, the click takes up one undo step, with an empty list.
    EXPECT_TRUE(record->delProduct.empty());
}

TEST_F(EditButtonsTest, CancelDeselectsHidesTheCardAndRecordsOnlyALoadedProduct) {
    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading);
        // Both rounds share one history, so the count is taken anew each time instead of being
        // compared with a fixed number.
        const std::size_t before = Records();
        engine::Transform* product = Select({loading ? 2.0f : 0.0f, 0, 0}, loading);
        // The card is shown first, so that finding it hidden afterwards is due to the click.
        controller->panal_ProductIntroduce->SetActive(true);
        Click(controller->button_Cancel);
        EXPECT_EQ(controller->CurrentProduct(), nullptr);
        EXPECT_FALSE(controller->panal_ProductIntroduce->activeSelf());
        EXPECT_TRUE(Listed(product));
        EXPECT_EQ(Records(), before + (loading ? 0 : 1));
        if (loading) continue;
        auto* record = LastRecord<CancelSelectBehaviour>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->selectedProduct.get(), product);
        history->On_Button_Revocation();
        EXPECT_EQ(controller->CurrentProduct(), product);
        // Undo selected the product again. Clearing it here lets the loading round begin with
        // nothing selected.
        controller->SetCurrentProduct(nullptr);
    }
}

} // namespace
} // namespace app::editing_test
