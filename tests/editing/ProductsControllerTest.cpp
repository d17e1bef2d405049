#include "editing/ProductsController.h"

#include "editing/ProductHighlightingController.h"
#include "editing/ProductsInfo.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace app {
namespace {

class ProductsControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        controller = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        controller->callback_currentProduct.Add([this](engine::Transform* product) {
            EXPECT_EQ(controller->CurrentProduct(), product); // listeners see the new selection
            raised.push_back(product);
        });
    }

    // A placed product as the model assembly makes it: named by its uid, kinematic, no outline.
    engine::Transform* Place(bool badModel = false) {
        auto record = std::make_shared<ProductItemData>();
        record->uid = ProductItemData::NextUid();
        engine::SceneObject* object = engine::SceneObject::Create(std::to_string(record->uid));
        auto* info = object->AddComponent<ProductsInfo>();
        info->productItemData = record;
        info->badModel = badModel;
        object->AddComponent<ProductHighlightingController>();
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        controller->products.emplace_back(object->transform());
        return object->transform();
    }

    static bool Kinematic(engine::Transform* product) {
        return product->GetComponent<engine::Rigidbody>()->isKinematic;
    }
    static bool Outlined(engine::Transform* product) {
        return product->GetComponent<ProductHighlightingController>()->ho()->constant;
    }

    test::Harness harness;
    ProductsController* controller = nullptr;
    std::vector<engine::Transform*> raised;
};

TEST_F(ProductsControllerTest, EachAssignmentMovesSelectionStateAndRaisesTheEvent) {
    engine::Transform* a = Place();
    engine::Transform* b = Place();
    EXPECT_EQ(ProductsController::Instance(), controller);

    struct Step {
        engine::Transform* value;
        engine::Transform* before;
    };
    // Switching directly, reselecting the same product, and deselecting twice.
    const Step steps[] = {{a, nullptr}, {b, a}, {b, b}, {nullptr, b}, {nullptr, nullptr}, {a, nullptr}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        controller->adsorb = true;
        controller->SetCurrentProduct(steps[i].value);
        EXPECT_EQ(controller->CurrentProduct(), steps[i].value);
        EXPECT_EQ(controller->beforeProduct.get(), steps[i].before);
        EXPECT_FALSE(controller->adsorb);
        ASSERT_EQ(raised.size(), i + 1);
        EXPECT_EQ(raised.back(), steps[i].value);
        for (engine::Transform* product : {a, b}) {
            const bool selected = product == steps[i].value;
            EXPECT_EQ(Kinematic(product), !selected);
            EXPECT_EQ(Outlined(product), selected);
        }
    }
    EXPECT_EQ(a->GetComponent<ProductHighlightingController>()->ho()->constantColor, engine::Color::cyan());
}

TEST_F(ProductsControllerTest, BadModelGoesWhenLeftAndLeavesTheList) {
    engine::Transform* bad = Place(true);
    engine::Transform* good = Place();
    controller->SetCurrentProduct(bad);
    controller->SetCurrentProduct(bad); // still selected: stays
    harness.Frame();
    ASSERT_TRUE(engine::Ref<engine::Transform>(bad));

    controller->SetCurrentProduct(good);
    harness.Frame();
    EXPECT_EQ(controller->CurrentProduct(), good);
    EXPECT_FALSE(controller->beforeProduct);
    ASSERT_EQ(controller->products.size(), 1u);
    EXPECT_EQ(controller->products[0].get(), good);

    // A good product is only deselected.
    controller->SetCurrentProduct(nullptr);
    harness.Frame();
    EXPECT_EQ(controller->products.size(), 1u);
}

TEST_F(ProductsControllerTest, InstanceEndsWithItsController) {
    engine::Destroy(controller->gameObject());
    harness.Frame();
    EXPECT_EQ(ProductsController::Instance(), nullptr);
}

} // namespace
} // namespace app
