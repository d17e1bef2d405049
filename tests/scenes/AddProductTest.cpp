/*
 * Google Test cases that drive product adding in a running editor session. A tile is handed over
 * through the panel-close event, then the tests watch where the placeholder lands, what its record
 * holds and whether its model gets built. Floor and ceiling placeholders are expected as soon as
 * the event returns, while a wall product outside free look may need more frames to search for a
 * wall, so those tests poll. The app's singletons are shared state, and the current selection
 * decides whether a pick adds or replaces, so it is set or cleared between picks.
 */
#include "catalogue/ProductItem.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "models/ModelPool.h"
#include "scenes/FreeLookController.h"
#include "scenes/ZVTAllProductController.h"
#include "session/ResourceTool.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "shell/WarningPanel.h"
#include "tests/scenes/EditorSession.h"

#include <algorithm>
#include <any>
#include <gtest/gtest.h>
#include <optional>

using app::ModelPool;
using app::ProductItemData;
using app::ProductsController;
using app::ZVTAllProductController;
using engine::Vector3;

namespace {

// The tolerance applies to each axis on its own, so a point off by 0.002 on all three, about
// 0.0035 away, still passes.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 2e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Dropping y before normalizing leaves the heading alone: (3, -5, 4) becomes (0.6, 0, 0.8). This
// lets a product's upright pose be compared with a camera direction that slopes down.
Vector3 Level(Vector3 v) {
    return Vector3(v.x, 0, v.z).normalized();
}

// The editor on the examples' stored room with its two products built; the first-product tip
// already closed unless a test wants it.
class AddProductTest : public testing::Test {
  protected:
    // A failed ASSERT here ends SetUp and Google Test skips the test body, so the tests can use
    // adding and products without null checks. TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(session.Open());
        ASSERT_TRUE(harness.RunUntilReal(
            [this] { return session.Logged("the design's 2 products are complete") > 0; }, 5));
        // The log line alone is not enough: the pool's Exe flag must clear too, so that the stored
        // products' work does not mix with a product the test adds.
        ASSERT_TRUE(harness.RunUntilReal([] { return !ModelPool::Instance()->Exe; }, 10));
        // Only root objects are searched, so the controller has to sit directly on a root of the
        // active scene.
        for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* found = root->GetComponent<ZVTAllProductController>()) adding = found;
        ASSERT_NE(adding, nullptr);
        // Warnings are collected as text instead of being shown. Despite its name the hook also
        // receives the message about a missing wall.
        adding->NoFloorWarning = [this](const std::string& text) { warnings.push_back(text); };
        products = ProductsController::Instance();
        ModelPool::Instance()->firstTime = false;
    }
    // Fixture members are destroyed only after TearDown, so the harness and session still exist
    // while the tiles are destroyed.
    void TearDown() override {
        for (engine::SceneObject* tile : tiles)
            engine::Destroy(tile);
    }

    // A catalogue tile of an examples product: type 0 floor, 1 wall, 2 ceiling.
    app::ProductItem* Tile(const std::string& id, int type, Vector3 size) {
        // The tile stays inactive throughout; it only carries a record. The id prefix picks the
        // kind: "spu-2-ash" gives Spu, and an id with another prefix gives Sku. The third number
        // of size is the height, as the ceiling case shows.
        engine::SceneObject* object = engine::SceneObject::Create("tile " + id);
        object->SetActive(false);
        tiles.push_back(object);
        auto* tile = object->AddComponent<app::ProductItem>();
        ProductItemData& record = tile->productItemData;
        record.id = id;
        record.type = id.starts_with("spu") ? "spu" : "sku";
        record.ProductItemDataType =
            record.type == "spu" ? app::ProductItemDataType::Spu : app::ProductItemDataType::Sku;
        record._productsType = type;
        record.Size = size;
        return tile;
    }
    app::ProductItem* Sofa() { return Tile("sku-1-ash", 0, {2100, 850, 920}); }
    app::ProductItem* Shelf() { return Tile("spu-2-ash", 1, {1200, 250, 220}); }

    // Hands the tile over as the catalogue's close does; the new placeholder, if one was made.
    engine::Transform* Pick(app::ProductItem* tile) {
        // The box count is taken before the event because the placeholder can be made while
        // TriggerEvent is still running. A null tile sends an empty std::any; otherwise the any
        // holds exactly an app::ProductItem*, the type a listener must cast to. The result is null
        // while a wall walk is still going on.
        const std::size_t before = ModelPool::Instance()->TheBlueBox.size();
        app::EventManager::Instance().TriggerEvent(app::EventKey::OnProductPanelClose,
                                                   tile ? std::any(tile) : std::any());
        return Placeholder(before);
    }
    engine::Transform* Placeholder(std::size_t before) const {
        // A changed count says that something was added, and the uid of the controller's current
        // record says which box it is. This relies on no box leaving the map since before was
        // read. The returned pointer is borrowed from the pool.
        const auto& boxes = ModelPool::Instance()->TheBlueBox;
        if (boxes.size() == before || !adding->productItemData) return nullptr;
        const auto found = boxes.find(adding->productItemData->uid);
        return found == boxes.end() ? nullptr : found->second.get();
    }
    static ProductItemData& RecordOf(const engine::Transform* product) {
        // This is the product's live record, not a copy: writing through it changes what the app
        // reads. The object must carry a ProductsInfo with a record.
        return *product->gameObject()->GetComponent<app::ProductsInfo>()->productItemData;
    }
    bool Built(const engine::Transform* product) {
        // A null product keeps the condition false until the time limit, so a failed pick shows up
        // as a failed wait instead of a null dereference.
        return harness.RunUntilReal([product] { return product && !ProductsController::IsLoading(*product); },
                                    10);
    }
    static bool Listed(const engine::Transform* product) {
        const auto& list = ProductsController::Instance()->products;
        // Compares addresses only, so a product that has already been destroyed can still be asked
        // about.
        return std::any_of(list.begin(), list.end(), [product](const auto& p) { return p == product; });
    }
    // The main camera's ray through a pixel of its texture against the layer.
    static std::optional<engine::RaycastHit> Hit(float x, float y, const char* layer) {
        // The ray depends on the camera's pose and field of view at the time of the call, so a
        // test that moves the camera must do so first. Nothing within 100 units gives an empty
        // result.
        const engine::Camera* camera = engine::Camera::main();
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay({x, y, 0}), hit, 100,
                                      engine::LayerMask::GetMask(layer)))
            return std::nullopt;
        return hit;
    }
    static int Width() { return engine::Camera::main()->targetTexture->width(); }
    static int Height() { return engine::Camera::main()->targetTexture->height(); }

    // Must stay declared before session, which is built with a reference to it; members are
    // destroyed in reverse order, so the session goes first.
    test::Harness harness;
    scenes_test::EditorSession session{harness};
    ZVTAllProductController* adding = nullptr;
    ProductsController* products = nullptr;
    std::vector<std::string> warnings;
    // Each tile made by Tile, kept so that TearDown can destroy it.
    std::vector<engine::SceneObject*> tiles;
};

TEST_F(AddProductTest, ClosingWithoutAPickReRaisesTheSelection) {
    int raised = 0;
    products->callback_currentProduct.Add([&](engine::Transform*) { ++raised; });
    products->execute = false;
    // Compared again after a frame has run, so a request sent on the next update would be noticed
    // as well.
    const std::size_t asked = session.server.Commands().size();
    EXPECT_EQ(Pick(nullptr), nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(products->execute);
    harness.Frame();
    EXPECT_EQ(session.server.Commands().size(), asked) << "no description is asked for";
}

TEST_F(AddProductTest, FloorProductStandsUnderTheAimPointFacingAwayAndIsBuilt) {
    // The divisions are whole-number ones, and screenpointer is compared exactly below: a 2048 x
    // 1536 texture gives column 1024 and row 219, not 219.43. The ray is cast before the pick, so
    // the new product cannot influence it.
    const std::optional<engine::RaycastHit> floor =
        Hit(static_cast<float>(Width() / 2), static_cast<float>(Height() / 7), "Floor");
    ASSERT_TRUE(floor);
    app::ProductItem* tile = Sofa();
    engine::Transform* sofa = Pick(tile);
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(adding->screenpointer,
              Vector3(static_cast<float>(Width() / 2), static_cast<float>(Height() / 7), 0));
    ExpectNear(sofa->position(), floor->point);
    // Seen from above, the product looks along the line from the camera to the floor point, so its
    // back is towards the viewer.
    ExpectNear(Level(sofa->forward()), Level(floor->point - engine::Camera::main()->transform()->position()));
    const ProductItemData& record = RecordOf(sofa);
    EXPECT_EQ(record.sourceIndex, 1);
    // A plain add is marked 1; a pick that replaces another product is marked 2, as the next test
    // checks.
    EXPECT_EQ(record.addsource, 1);
    EXPECT_EQ(app::DataManager::Instance()->ProductItemData_AR.uid, record.uid);
    EXPECT_NE(record.uid, tile->productItemData.uid) << "a clone of the tile's record";
    EXPECT_EQ(products->CurrentProduct(), sofa);
    ASSERT_TRUE(Built(sofa)) << "the description came and the model was queued";
    EXPECT_FALSE(RecordOf(sofa).OBJFILES->empty());
    EXPECT_TRUE(Listed(sofa));

    // A ceiling product takes the same floor point, raised by its own height at the scene scale,
    // without turning towards the view.
    products->SetCurrentProduct(nullptr);
    // With the selection cleared the lamp is an addition. Had the sofa stayed selected it would
    // have been replaced and hidden, which the last line of this test rules out.
    engine::Transform* lamp = Pick(Tile("sku-3-ash", 2, {300, 300, 520}));
    ASSERT_NE(lamp, nullptr);
    const float scale = app::SceneDataController::Instance()->scale;
    const Vector3 stored = RecordOf(lamp).model_Position;
    // Stored positions are in thousandths of a scene unit with the up axis last, so world y and z
    // change places. At scale 1 a floor point of (0.5, 0, 2) is stored as (500, 2000, 520).
    EXPECT_NEAR(stored.x, floor->point.x * 1000, 1);
    EXPECT_NEAR(stored.y, floor->point.z * 1000, 1);
    EXPECT_NEAR(stored.z, floor->point.y * 1000 + 520 * scale, 1);
    EXPECT_EQ(RecordOf(lamp).model_angle, Vector3::zero());
    EXPECT_TRUE(sofa->gameObject()->activeSelf());
}

// Chains two replacements: one floor product by another, which inherits the pose, then that one by
// a wall product, which must not.
TEST_F(AddProductTest, PickReplacesTheSelectedProduct) {
    engine::Transform* old = Pick(Sofa());
    ASSERT_TRUE(Built(old));
    // Moves and turns the old product away from the aim point. A replacement placed afresh would
    // land back there and miss by far more than the tolerance.
    old->SetPosition({old->position().x + 0.3f, old->position().y, old->position().z - 0.2f});
    old->SetEulerAngles({0, 37, 0});
    RecordOf(old).High = 30;
    products->SetCurrentProduct(old);

    // The same placement type takes the old one's pose and height.
    engine::Transform* sofa = Pick(Tile("sku-1-oak", 0, {2100, 850, 920}));
    ASSERT_NE(sofa, nullptr);
    ExpectNear(sofa->position(), old->position());
    EXPECT_NEAR(Vector3::Angle(sofa->forward(), old->forward()), 0, 0.05);
    EXPECT_EQ(RecordOf(sofa).High, 30);
    EXPECT_EQ(RecordOf(sofa).addsource, 2);
    // The link to the old product is what a failed replacement needs to bring it back, so it is
    // hidden and unlisted here but not destroyed.
    EXPECT_EQ(RecordOf(sofa).replaceproduct.get(), old);
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(old));
    ASSERT_TRUE(Built(sofa));
    EXPECT_FALSE(old->gameObject()->activeSelf()) << "replaced for good";

    // Another type: the floor product goes, the wall product finds its own wall.
    products->SetCurrentProduct(sofa);
    // Pick's result is ignored because the wall walk may end only some frames later; the wait
    // below looks the placeholder up again with the same count.
    const std::size_t before = ModelPool::Instance()->TheBlueBox.size();
    Pick(Shelf());
    ASSERT_TRUE(harness.RunUntil([&] { return Placeholder(before) != nullptr; }, 2));
    engine::Transform* shelf = Placeholder(before);
    EXPECT_FALSE(sofa->gameObject()->activeSelf());
    EXPECT_FALSE(Listed(sofa));
    // The pointer now holds the pixel where the walk ended, so a ray through it gives the wall
    // point to expect.
    const std::optional<engine::RaycastHit> wall =
        Hit(adding->screenpointer.x, adding->screenpointer.y, "Wall");
    ASSERT_TRUE(wall);
    ExpectNear(shelf->position(), wall->point);
    // The product faces into the wall: a wall normal of (0, 0, -1) asks for a forward of (0, 0,
    // 1).
    ExpectNear(shelf->forward(), -wall->normal);
}

// The rows a wall walk tries above its start row.
TEST_F(AddProductTest, WallWalkClimbsUntilAWallOrTheTopOfTheView) {
    engine::Transform& camera = *engine::Camera::main()->transform();
    const Vector3 inside = camera.position();
    struct Case {
        const char* name;
        float pitch;      // degrees down
        bool reachesWall; // some row meets a wall
    };
    for (const Case& c : {Case{"looking down", 40, true}, Case{"straight down", 90, false}}) {
        SCOPED_TRACE(c.name);
        // Without this, the shelf left selected by an earlier case would be replaced instead of a
        // new one being added.
        products->SetCurrentProduct(nullptr);
        camera.SetPosition(inside);
        camera.SetEulerAngles({c.pitch, camera.eulerAngles().y, 0});
        engine::Camera::main()->fieldOfView = 40;
        const float x = static_cast<float>(Width() / 2), start = static_cast<float>(Height() / 2);
        // Start row, start row again, then +50, +150, +300, ...: the first row that meets a wall.
        std::optional<float> row;
        // With a height of 1536 the rows are 768, 768, 818, 918, 1068, 1268 and 1518. The start
        // row comes twice because the first step is 0.
        float y = start, step = 0;
        while (true) {
            if (Hit(x, y, "Wall")) {
                row = y;
                break;
            }
            // Tested before y moves, so y keeps the last row tried, 1518 in that example. That is
            // where the pointer must rest when no wall is met.
            if (y + step >= static_cast<float>(Height())) break;
            y += step;
            step += 50;
        }
        // Checks the camera setup itself: if the room changed and a case no longer met its
        // premise, the expectations below would prove nothing.
        ASSERT_EQ(row.has_value(), c.reachesWall);
        if (row) {
            ASSERT_GT(*row, start) << "the first rows must miss for the walk to climb";
        }
        warnings.clear();
        const std::size_t before = ModelPool::Instance()->TheBlueBox.size();
        Pick(Shelf());
        // Either outcome ends the wait; the branches below tell them apart.
        harness.RunUntil([&] { return Placeholder(before) || !warnings.empty(); }, 2);
        EXPECT_FLOAT_EQ(adding->screenpointer.y, row.value_or(y));
        if (c.reachesWall) {
            ASSERT_NE(Placeholder(before), nullptr);
            ExpectNear(Placeholder(before)->position(), Hit(x, *row, "Wall")->point);
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(Placeholder(before), nullptr);
            EXPECT_EQ(warnings, std::vector<std::string>{"No wall was found to place the product on."});
        }
    }
}

TEST_F(AddProductTest, FreeLookPlacesAtTheRoomCentreAndTheWallCentre) {
    app::FreeLookController* look = app::FreeLookController::Instance();
    ASSERT_NE(look, nullptr);
    look->gameObject()->SetActive(true);
    look->BeginFreeLook(nullptr);
    ASSERT_TRUE(look->isFreeLook);
    // A selection meanwhile pauses free look's gestures but not its placement.
    engine::Transform* sofa = Pick(Sofa());
    ASSERT_NE(sofa, nullptr);
    ExpectNear(sofa->position(), look->center);
    EXPECT_EQ(products->CurrentProduct(), sofa);
    EXPECT_FALSE(look->enabled());
    products->SetCurrentProduct(nullptr);
    engine::Transform* shelf = Pick(Shelf());
    ASSERT_NE(shelf, nullptr) << "no walk while free look is on";
    ExpectNear(shelf->position(), look->wallCenter);
    // The free look normal is used as it is, whereas a normal from a ray hit is negated.
    ExpectNear(shelf->forward(), look->wallnormal);
}

TEST_F(AddProductTest, DescriptionBeforeTheWallWalkEndsIsKept) {
    // The shelf's description, fetched ahead.
    std::optional<ProductItemData> described;
    // The callback keeps its own ProductItemData, so the description can be handed to a different
    // product later in the test.
    app::ResourceTool::Create("ahead")->GetProductInfo(Shelf()->productItemData,
                                                       [&](ProductItemData& filled) { described = filled; });
    ASSERT_TRUE(harness.RunUntilReal([&] { return described.has_value(); }, 5));
    ASSERT_FALSE(described->OBJFILES->empty());

    engine::Transform& camera = *engine::Camera::main()->transform();
    camera.SetEulerAngles({40, camera.eulerAngles().y, 0});
    engine::Camera::main()->fieldOfView = 40;
    // The start row has to miss; otherwise the walk could end at once and the description would
    // not come early.
    ASSERT_FALSE(Hit(static_cast<float>(Width() / 2), static_cast<float>(Height() / 2), "Wall"));
    const std::size_t before = ModelPool::Instance()->TheBlueBox.size();
    // The server knows no description of this one: only the early one can queue it.
    Pick(Tile("spu-404", 1, {1200, 250, 220}));
    ASSERT_EQ(Placeholder(before), nullptr) << "still walking";
    // The shelf's description is delivered by hand under the uid of the product still looking for
    // its wall. It must be kept until the placeholder exists and then queue the model.
    adding->OnDescribed(adding->productItemData->uid, *described);
    ASSERT_TRUE(harness.RunUntil([&] { return Placeholder(before) != nullptr; }, 2));
    engine::Transform* shelf = Placeholder(before);
    ASSERT_TRUE(Built(shelf));
    // Runs past the time limit for descriptions: the product must not be dropped as if none had
    // come.
    harness.Advance(app::ProductsInfo::kDescriptionSeconds + 1);
    EXPECT_TRUE(shelf->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(shelf));
    EXPECT_FALSE(RecordOf(shelf).OBJFILES->empty());
}

TEST_F(AddProductTest, DescriptionForARemovedPlaceholderIsSkipped) {
    engine::Transform* sofa = Pick(Sofa());
    ASSERT_NE(sofa, nullptr);
    // Copied now, because the record is reached through the object that is destroyed below.
    const std::int64_t uid = RecordOf(sofa).uid;
    products->SetCurrentProduct(nullptr);
    products->RemoveProduct(sofa);
    engine::Destroy(sofa->gameObject());
    harness.Frame();
    // The log line proves that the description arrived and was skipped. Without this wait the
    // queue check could pass simply because nothing had come yet.
    ASSERT_TRUE(harness.RunUntilReal(
        [&] {
            return session.Logged("ZVTAllProductController: the product sku-1-ash was removed before its "
                                  "description came") > 0;
        },
        5));
    const auto& queue = ModelPool::Instance()->ProductItemDatas;
    EXPECT_TRUE(std::none_of(queue.begin(), queue.end(), [uid](const auto& p) { return p->uid == uid; }));
}

TEST_F(AddProductTest, ReplacedProductReturnsWhenItsReplacementFails) {
    app::RegisterShellTemplates(); // the real warning panel, to close it
    engine::Transform* old = Pick(Sofa());
    ASSERT_TRUE(Built(old));
    products->SetCurrentProduct(old);
    // No description exists for this one: its timer runs out.
    engine::Transform* failed = Pick(Tile("sku-404", 0, {2100, 850, 920}));
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(old->gameObject()->activeSelf());
    // Half a second past the limit, so the timer has run out and the warning is up.
    harness.Advance(app::ProductsInfo::kDescriptionSeconds + 0.5);
    app::WarningPanel* warning =
        app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::WarningPanel>();
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(warning->_callback);
    // Running the panel's callback stands for the user closing it; the old product is expected
    // back after that.
    warning->_callback();
    harness.Frame();
    EXPECT_TRUE(old->gameObject()->activeSelf());
    EXPECT_TRUE(Listed(old));
    // Only the address of failed is used here, so it does not matter whether the object still
    // exists.
    EXPECT_FALSE(Listed(failed));
}

TEST_F(AddProductTest, PendingFirstTipHoldsTheMenusUntilItCloses) {
    ModelPool::Instance()->firstTime = true;
    // The menu and the floating buttons start hidden, so that a change made by the pick or by the
    // tip's closing can be seen.
    products->panel_Menu = engine::SceneObject::Create("panel_Menu");
    products->panel_Menu->SetActive(false);
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(false);
    ASSERT_NE(Pick(Sofa()), nullptr);
    harness.Frame();
    EXPECT_FALSE(products->panel_Menu->activeSelf());
    EXPECT_FALSE(app::UIRoot::Instance()->XuanfuAnNiuShow());
    // The model pool's raise as the user closes the tip.
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnFirstTipClose, true);
    EXPECT_TRUE(products->panel_Menu->activeSelf());
    EXPECT_TRUE(app::UIRoot::Instance()->XuanfuAnNiuShow());
}

} // namespace
