/*
 * Runs the product card through one open-and-close cycle inside a full editor session. The detail
 * replies are registered before the session opens, the placed products are then polled until the
 * wanted one carries its data, and from there the selection, the button and the backdrop are
 * driven directly through their controllers.
 */
#include "catalogue/ProductIntroduceController.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/ui/Text.h"
#include "models/ModelPool.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "tests/scenes/EditorSession.h"

#include <gtest/gtest.h>

namespace {

using app::ProductsController;

// The editor's card on the stored design's sofa, against the examples' details: opened from the
// edit panel's button with its texts and pictures, closed by its backdrop, which selects the sofa again.
TEST(ProductCardSceneTest, TheEditPanelOpensTheCardAndItsBackdropClosesIt) {
    test::Harness harness;
    scenes_test::EditorSession session(harness);
    session.server.ServeProductDetails(session.examples / "catalogue");
    ASSERT_TRUE(session.Open());
    ProductsController* controller = ProductsController::Instance();
    ASSERT_NE(controller, nullptr);
    engine::Transform* sofa = nullptr;
    // Each poll walks the list afresh and tolerates empty references, products without info and
    // info without item data, so sofa stays null until an item with id sku-1 turns up.
    ASSERT_TRUE(harness.RunUntilReal([&] {
        for (const engine::Ref<engine::Transform>& product : controller->products)
            if (auto* info = product ? product->GetComponent<app::ProductsInfo>() : nullptr;
                info && info->productItemData && info->productItemData->id == "sku-1")
                sofa = product.get();
        return sofa != nullptr;
    }));
    ASSERT_TRUE(controller->panal_ProductIntroduce);
    engine::SceneObject* card = controller->panal_ProductIntroduce.get();
    EXPECT_EQ(card->transform()->parent()->gameObject()->name, "Canvas_Editor");

    // The selection comes before the button so that the card has a product to introduce.
    controller->SetCurrentProduct(sofa);
    controller->button_Introduction->onClick.Raise();
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(app::ModelPool::Instance()->theFirstProduct.get(), sofa);
    auto* info = sofa->GetComponent<app::ProductsInfo>();
    // The card is active right after the click but its pictures come later, so both sprites are
    // awaited.
    ASSERT_TRUE(harness.RunUntilReal([&] { return info->sprite_Product && info->sprite_Logo; }));
    const auto* price =
        card->transform()->Find("Image_body/Texts/Text_price")->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(price->text, app::SessionHub::Language("productPrice") + "：¥1299");

    auto* backdrop = card->GetComponentInChildren<app::ProductIntroduceController>();
    ASSERT_NE(backdrop, nullptr);
    // Calling the handler with empty event data bypasses touch input and raycasting.
    backdrop->OnPointerClick({});
    EXPECT_FALSE(card->activeSelf());
    EXPECT_EQ(controller->CurrentProduct(), sofa);
}

} // namespace
