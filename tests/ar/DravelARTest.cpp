/*
 * Follows product placement in the AR scene from the start delay and ground search through aiming,
 * placing and replacing to the exit. Tests call the driver's methods directly, or feed it touches,
 * and read the outcome from the panel's state, the marker and the list of placed products. The
 * state runs from CheckPanelIng to CheckPanelEnd when the ground is found, then between CantPlace
 * and CanPlace while aiming, and to ProductPlaced once a product is set down. Aiming happens per
 * frame, so a test that needs a real aim runs a frame after selecting. Tests that place products
 * clear firstTime first, except the one about the tip.
 */
#include "ar/ButtonPanels.h"
#include "ar/ModelTouch.h"
#include "editing/ProductHighlightingController.h"
#include "engine/ar/ARBackground.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "tests/ar/ARModeFixture.h"

#include <gtest/gtest.h>

using app::ARStatue;
using ar_test::ARMode;

namespace {

class DravelARTest : public testing::Test {
  protected:
    test::Harness harness;
    // Holds a reference to the harness, so the harness is declared first and destroyed last.
    ARMode ar{harness};
};

TEST_F(DravelARTest, BeginsAfterThreeSecondsThenTakesTheFirstFrameWithOnePlane) {
    ASSERT_TRUE(ar.Open());
    // The delay is measured from the moment Open sees the scene, hence the tolerance below.
    const float opened = engine::Time::time();
    EXPECT_TRUE(app::ResourceManager::saveName().starts_with("AR"));
    EXPECT_EQ(app::ResourceManager::saveName().size(), 6u) << "AR and MMdd";
    // Plane finding is off until the search begins and goes off again once the ground is set; the
    // three checks in this test follow it through.
    EXPECT_EQ(ar.driver->session->config.planeFindingMode, engine::ar::PlaneFindingMode::Disabled);
    EXPECT_TRUE(ar.driver->background->enabled());
    EXPECT_FALSE(ar.panel->gameObject()->activeSelf());
    EXPECT_EQ(static_cast<int>(ar.panel->State()), 0);

    ASSERT_TRUE(harness.RunUntil([&] { return ar.panel->gameObject()->activeSelf(); }, 5));
    EXPECT_NEAR(engine::Time::time() - opened, app::DravelAR::kBeginDelay, 0.05);
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelIng);
    EXPECT_FALSE(ar.driver->FirstTip->activeSelf());
    EXPECT_TRUE(ar.driver->ScanGroup->activeSelf());
    EXPECT_EQ(ar.driver->session->config.planeFindingMode, engine::ar::PlaneFindingMode::Horizontal);

    // The frame with two new planes sets nothing.
    ASSERT_TRUE(harness.RunUntil([&] { return ar.driver->m_NewPlanes.size() == 2; }, 2));
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelIng);
    EXPECT_TRUE(ar.driver->point->enabled());
    // The next frame takes up the step at 3.61, which lists just the plane at z 2; that plane sets
    // the ground, and its position is checked below.
    harness.Frame();
    EXPECT_EQ(ar.panel->State(), ARStatue::CheckPanelEnd);
    EXPECT_FALSE(ar.driver->point->enabled());
    EXPECT_EQ(ar.driver->session->config.planeFindingMode, engine::ar::PlaneFindingMode::Disabled);
    EXPECT_FALSE(ar.driver->ScanGroup->activeSelf());
    EXPECT_TRUE(ar.driver->AddProductTip->activeSelf());
    EXPECT_TRUE(ar.driver->Ground->activeSelf());
    EXPECT_NEAR(ar.driver->Ground->transform()->position().z, 2, 1e-5);
    const auto& pointers = app::SceneDataController::Instance()->pointers;
    ASSERT_FALSE(pointers.empty());
    EXPECT_NEAR(pointers.front().z, 2, 1e-5);
    EXPECT_FALSE(ar.driver->ScanTip->activeSelf()) << "nothing preselected";
}

TEST_F(DravelARTest, APreselectedProductIsAimedOnceTheGroundIsFound) {
    ASSERT_TRUE(ar.Open());
    // Filled in after the scene has opened but before the ground is found, which is when the
    // driver takes it up.
    app::ProductItemData& preselected = app::DataManager::Instance()->ProductItemData_AR;
    preselected.id = "p1";
    preselected.Size = {1200, 600, 900};
    // Compared by order, because aiming may already have moved the state on from CantPlace to
    // CanPlace.
    ASSERT_TRUE(harness.RunUntil([&] { return ar.panel->State() >= ARStatue::CantPlace; }, 5));
    EXPECT_EQ(ar.driver->CurrentProductItemData.id, "p1");
    EXPECT_TRUE(ar.driver->ScanTip->activeSelf());
    ASSERT_NE(ar.driver->ScanTip->GetComponent<app::ProductHighlightingController>(), nullptr);
}

// The centre ray against the floor: a hit moves and sizes the marker, a miss keeps it.
TEST_F(DravelARTest, AimsTheMarkerThroughTheScreenCentre) {
    ASSERT_TRUE(ar.Ground());
    ar.driver->OnSelectProduct(ar.Tile("t1"));
    // Until a frame has cast the ray there is no known hit, so selecting starts at CantPlace.
    EXPECT_EQ(ar.panel->State(), ARStatue::CantPlace);
    EXPECT_FALSE(ar.products().execute);
    harness.Frame();
    EXPECT_EQ(ar.panel->State(), ARStatue::CanPlace);
    const engine::Vector3 marker = ar.driver->ScanTip->transform()->position();
    // At 40 degrees down from 1.5 m the hit lies 1.5 / 0.839 = 1.788 m ahead. The ground's slight
    // thickness shifts this by less than a millimetre, well inside the tolerance.
    EXPECT_NEAR(marker.z, 1.5f / std::tan(40 * 3.14159265f / 180), 0.01);
    EXPECT_NEAR(marker.y, 0.0005f + 0.002f, 1e-4) << "the ground's top plus the marker's lift";
    const engine::Vector3 scale = ar.driver->ScanTip->transform()->localScale;
    // The scale is the footprint in millimetres divided by 10000: 2000 gives 0.2 and 1000 gives
    // 0.1. The record's second dimension goes to the marker's z, and its height of 800 plays no
    // part.
    EXPECT_NEAR(scale.x, 0.2f, 1e-6);
    EXPECT_NEAR(scale.z, 0.1f, 1e-6);

    // Looking up: the marker stays where it was.
    engine::Camera::main()->transform()->SetEulerAngles({-30, 0, 0});
    ar.driver->session->SetEnabled(false); // the device pose no longer comes
    harness.Frame();
    EXPECT_EQ(ar.panel->State(), ARStatue::CantPlace);
    EXPECT_EQ(ar.driver->ScanTip->transform()->position(), marker);
}

// Stored heights: the floor hit plus dt_depth without the marker's lift; a ceiling product at the
// marker's height plus its own.
TEST_F(DravelARTest, PlacesAFreshCloneAtTheMarker) {
    ASSERT_TRUE(ar.Ground());
    app::ModelPool::Instance()->firstTime = false;
    // For anchor 1, 0.502 m less the lift of 0.002 is 500 mm, and the depth brings it to 600. For
    // anchor 3, 2.4 m is 2400 mm, and the tile's height of 800 makes 3200.
    const struct {
        std::int32_t anchor;
        float markerY;
        float stored;
    } cases[] = {{1, 0.502f, 600}, {3, 2.4f, 2400 + 800}};
    for (const auto& c : cases) {
        app::ProductItem* tile = ar.Tile("t" + std::to_string(c.anchor));
        tile->productItemData.SetProductsType(c.anchor);
        ar.driver->OnSelectProduct(tile);
        // The marker is moved by hand and no frame runs before OnPlace, since aiming would move it
        // again.
        ar.driver->ScanTip->transform()->SetPosition({0.5f, c.markerY, 1.5f});
        // The first case leaves its product selected; without this the second would be recorded as
        // placed over a selection, with addsource 2.
        ar.products().SetCurrentProduct(nullptr);
        ar.driver->OnPlace();
        const app::ProductItemData* placed = ar.LastPlaced();
        ASSERT_NE(placed, nullptr);
        // The record keeps millimetres with its height in z: world x 0.5 becomes x 500, world z
        // 1.5 becomes y 1500, and world y goes to z.
        EXPECT_NEAR(placed->model_Position.x, 500, 1e-3);
        EXPECT_NEAR(placed->model_Position.y, 1500, 1e-3);
        EXPECT_NEAR(placed->model_Position.z, c.stored, 1e-2);
        // Each placement has its own uid, so one selected item can be placed repeatedly.
        EXPECT_NE(placed->uid, ar.driver->CurrentProductItemData.uid);
        EXPECT_EQ(placed->addsource, 1);
        EXPECT_EQ(ar.panel->State(), ARStatue::ProductPlaced) << "the new product is selected";
    }
    // Placed while one is selected: the record names it.
    engine::Transform* selected = ar.products().CurrentProduct();
    ASSERT_NE(selected, nullptr);
    // No new tile is needed: the driver still holds the last item, and the product just placed is
    // still selected.
    ar.driver->OnPlace();
    EXPECT_EQ(ar.LastPlaced()->addsource, 2);
    EXPECT_EQ(ar.LastPlaced()->replaceproduct.get(), selected);
}

TEST_F(DravelARTest, AReplacementTakesTheOldAnglesAndHeightAndTheOldStaysListedUntilThen) {
    ASSERT_TRUE(ar.Ground());
    app::ModelPool::Instance()->firstTime = false;
    ar.driver->OnSelectProduct(ar.Tile("old"));
    ar.driver->OnPlace();
    engine::Transform* old = ar.products().CurrentProduct();
    ASSERT_NE(old, nullptr);
    old->SetEulerAngles({0, 90, 0});
    // A value set only here, so finding it on the new record proves it was carried over.
    old->GetComponent<app::ProductsInfo>()->productItemData->High = 35;

    // This only prepares the replacement: the marker goes to the old product, which stays visible
    // and listed until another tile is chosen.
    ar.driver->OnRePlace();
    EXPECT_TRUE(ar.driver->isReplace);
    EXPECT_EQ(ar.driver->ScanTip->transform()->position(), old->position());
    EXPECT_EQ(ar.products().products.size(), 1u) << "a save meanwhile keeps it";
    EXPECT_TRUE(old->gameObject()->activeSelf());

    // In replace mode selecting a tile places it at once, with no OnPlace call, and ends the mode.
    ar.driver->OnSelectProduct(ar.Tile("new"));
    EXPECT_FALSE(ar.driver->isReplace);
    const app::ProductItemData* placed = ar.LastPlaced();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->id, "new");
    EXPECT_NEAR(placed->model_angle.x, 0, 1e-3);
    // The world turn of 90 about y is stored as -90 about z, because the record's upright axis is
    // z and turns the other way.
    EXPECT_NEAR(placed->model_angle.z, -90, 1e-3);
    EXPECT_EQ(placed->High, 35);
    EXPECT_EQ(placed->addsource, 2);
    // The old product is hidden rather than destroyed at this point, so the pointer can still be
    // read; the list has already swapped it for the new one.
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_EQ(ar.products().products.size(), 1u);
    EXPECT_NE(ar.products().products.front().get(), old);
}

TEST_F(DravelARTest, ColliderSwitchAndTheMarkerTouch) {
    ASSERT_TRUE(ar.Ground());
    app::ModelPool::Instance()->firstTime = false;
    ar.driver->OnSelectProduct(ar.Tile("a"));
    ar.driver->OnPlace();
    auto* box = ar.products().products.front()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Selecting another tile switches off the colliders of placed products, which would otherwise
    // stop the aiming ray; placing switches them on again.
    ar.driver->OnSelectProduct(ar.Tile("b"));
    EXPECT_FALSE(box->enabled()) << "rays reach the marker and the floor while aiming";

    // A touch on the floor while aiming must not count as a placement.
    ar.driver->OnModelTouchEvent(ar.driver->Ground.get());
    EXPECT_EQ(ar.products().products.size(), 1u) << "only the marker places";
    ar.driver->OnModelTouchEvent(ar.driver->ScanTip.get());
    EXPECT_EQ(ar.products().products.size(), 2u);
    EXPECT_TRUE(box->enabled());
}

// The first-product tip hides the panel until it closes; its listener is registered once.
TEST_F(DravelARTest, FirstTipListenerAddedOnce) {
    ASSERT_TRUE(ar.Ground());
    // firstTime is left as it is here, so the first placement opens the tip.
    ar.driver->OnSelectProduct(ar.Tile("a"));
    ar.driver->OnPlace();
    EXPECT_FALSE(ar.panel->gameObject()->activeSelf());
    EXPECT_FALSE(ar.driver->AddProductTip->activeSelf());
    ar.driver->OnSelectProduct(ar.Tile("b"));
    // The tip is still open, so this second placement is the one that could register its listener
    // again; the log would show it.
    ar.driver->OnPlace();
    EXPECT_FALSE(ar.Logged("another listener"));
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnFirstTipClose, true);
    EXPECT_TRUE(ar.panel->gameObject()->activeSelf());
    // Registration succeeds only while the key has no listener, so a true result proves that the
    // driver's own was removed.
    EXPECT_TRUE(
        app::EventManager::Instance().RegisterEvent(app::EventKey::OnFirstTipClose, [](const std::any&) {}))
        << "released once the tip closed";
}

// One finger that has just touched or moves reports what it hits; a touch on the marker places.
TEST_F(DravelARTest, ModelTouchReportsOneFingerTouchingOrMoving) {
    ASSERT_TRUE(ar.Ground());
    app::ModelPool::Instance()->firstTime = false;
    ar.driver->OnSelectProduct(ar.Tile("t"));
    // No placement can be tested by touch until the marker lies under the middle of the screen.
    harness.Frame(); // the marker aimed at the middle
    std::vector<engine::SceneObject*> hits;
    app::ModelTouch::ModelTouchEvent().Add([&](engine::SceneObject* hit) { hits.push_back(hit); });
    const engine::Vector2 middle{540, 960};
    engine::Input::BeginTouch(0, middle);
    harness.Frame();
    ASSERT_EQ(hits.size(), 1u);
    // The touch is reported with the marker as its target, and the driver places the product
    // within the same frame.
    EXPECT_EQ(hits.front(), ar.driver->ScanTip.get());
    ASSERT_EQ(ar.products().products.size(), 1u) << "placed";
    harness.Frame(); // resting
    EXPECT_EQ(hits.size(), 1u);
    // A move of two pixels is enough to be reported. The marker is no longer aimed and the
    // product's collider is on again, so the same spot now hits the product, and nothing more is
    // placed.
    engine::Input::MoveTouch(0, middle + engine::Vector2{2, 0});
    harness.Frame();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.back(), ar.products().products.front()->gameObject()) << "whatever it hits";
    // The first finger moves as well, so it is the second finger alone that silences the report.
    engine::Input::BeginTouch(1, middle + engine::Vector2{200, 0});
    engine::Input::MoveTouch(0, middle);
    harness.Frame();
    engine::Input::EndTouch(1);
    engine::Input::EndTouch(0);
    harness.Frame();
    EXPECT_EQ(hits.size(), 2u) << "two fingers and ending touches report nothing";
}

TEST_F(DravelARTest, ExitCallsTheHostAtTheEndOfTheFrame) {
    ASSERT_TRUE(ar.Ground());
    ar.driver->ARExit();
    // Earlier calls may already be recorded, so only the last one is looked at: ARExit itself must
    // not have finished yet.
    EXPECT_TRUE(ar.host.calls.empty() || ar.host.calls.back().method != "Finish");
    harness.Frame();
    EXPECT_TRUE(ar.Logged("ExitTolka  success"));
    // A mask of 0 leaves the camera no layer to draw.
    EXPECT_EQ(engine::Camera::main()->cullingMask, 0) << "the last frame is black";
}

} // namespace
