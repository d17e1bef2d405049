#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scenes/InitScene.h"
#include "scenes/LittleWindowsController.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"
#include "tests/scenes/EditorSession.h"

#include <gtest/gtest.h>

using app::DataManager;
using app::InitScene;
using app::SceneDataController;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

// The editor on the examples' room of three views, opened through a session.
class EditorViewsTest : public testing::Test {
  protected:
    void Open() {
        Input::Reset();
        ASSERT_TRUE(session.Open());
        harness.Frame();
        init = engine::Camera::main()->GetComponent<InitScene>();
        ASSERT_NE(init, nullptr);
        hub = DataManager::Instance();
        // The view-change hint lies over the photo and takes the touches until it is closed.
        ASSERT_TRUE(init->littleWindowsController);
        init->littleWindowsController->button_CloseCanChangeView->onClick.Raise();
    }
    void TearDown() override { Input::Reset(); }
    std::string View() const { return hub->dic_Wall_Floor_Curtain.at("camera"); }
    void Swipe(float dx) {
        Input::BeginTouch(0, {300, 960});
        harness.Frame();
        Input::MoveTouch(0, {300 + dx, 960});
        harness.Frame();
        Input::EndTouch(0);
        harness.Frame();
    }
    std::string Address(const char* path) const {
        return DataManager::GetTheHttp(path, Vector2(static_cast<float>(engine::Screen::width()),
                                                     static_cast<float>(engine::Screen::height())));
    }

    test::Harness harness;
    scenes_test::EditorSession session{harness};
    InitScene* init = nullptr;
    DataManager* hub = nullptr;
};

TEST_F(EditorViewsTest, SwipesPastATenthOfTheScreenSwitchViewsAroundTheRoom) {
    Open();
    ASSERT_EQ(hub->camera_Count, 3);
    ASSERT_EQ(View(), "1");
    Swipe(108);
    Swipe(-108);
    EXPECT_EQ(View(), "1") << "exactly a tenth switches nothing";

    Swipe(-109);
    EXPECT_EQ(View(), "3") << "back from the first view: the last";
    EXPECT_EQ(hub->backgroundPath, "rooms/view3.jpg");
    const engine::SceneObject* banner = init->viewWarning->gameObject();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(banner->GetComponentInChildren<engine::Text>(true)->text,
              hub->getLanguageValue("visualangle") + "3");
    harness.Advance(3);
    EXPECT_FALSE(banner->activeSelf());
    const app::CameraData& pose = SceneDataController::Instance()->cameraData;
    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_EQ(camera.transform()->position(), pose.position) << "the glide ends on the pose";
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50);
    EXPECT_EQ(init->image->color, engine::Color::white());

    // The background stands just in front of the far plane: 50 m without a stored one.
    const auto* backdrop = init->image->transform()->root()->GetComponent<engine::Canvas>();
    EXPECT_FLOAT_EQ(backdrop->planeDistance, 45);

    Swipe(109);
    EXPECT_EQ(View(), "1") << "on from the last view: the first";
    Swipe(200);
    EXPECT_EQ(View(), "2");
    EXPECT_FLOAT_EQ(backdrop->planeDistance, 27);
}

// The design-sorting reply names the catalogue's module: the first entry shown that has one.
TEST(EditorModuleTest, TheFirstShownModuleOfTheDesignSortingBecomesTheCatalogues) {
    using Json = nlohmann::ordered_json;
    const struct {
        Json list;
        const char* module;
    } cases[] = {
        {Json::array({{{"sort", 1}, {"isShow", "0"}, {"module", "C8"}},
                      {{"isShow", "1"}, {"module", "C8"}},
                      {{"sort", 2}, {"isShow", "1"}},
                      {{"sort", 3}, {"isShow", 1}, {"module", "C3"}},
                      {{"sort", 4}, {"isShow", "1"}, {"module", "C8"}}}),
         "C3"},
        {Json::array({{{"sort", 1}, {"isShow", "0"}, {"module", "C3"}}}), "C4"},
    };
    for (const auto& c : cases) {
        test::Harness harness;
        scenes_test::EditorSession session(harness);
        session.server.OnCommand("fennickcommon", "DesignSorting", [&](const Json& message) {
            return testing_support::StandInServer::Message({{"cmd", message["cmd"]},
                                                            {"subcmd", message["subcmd"]},
                                                            {"err", 200},
                                                            {"val", {{"list", c.list}}}});
        });
        ASSERT_TRUE(session.Open());
        // The category tree's third request goes out after the replies to the first two, well after the
        // design sorting's reply.
        const auto answered = [&] {
            int categories = 0;
            for (const auto& received : session.server.Commands())
                categories += received.message.value("subcmd", "") == "productcategory";
            return categories == 3;
        };
        ASSERT_TRUE(harness.RunUntilReal(answered, 5, 10));
        EXPECT_EQ(app::ProductCategoryManager::Instance().Module(), c.module);
        EXPECT_EQ(app::ProductPanelData::Instance().Module(), c.module);
    }
}

// The view changes again while its picture downloads: the picture that comes late stays in the
// cache and does not cover the view shown.
TEST_F(EditorViewsTest, ALateBackgroundOfAnEarlierViewIsNotShown) {
    Open();
    auto& cache = SceneDataController::Instance()->dic_Background;
    const std::string second = Address("rooms/view2.jpg"), third = Address("rooms/view3.jpg");
    ASSERT_TRUE(harness.RunUntilReal([&] { return cache.contains(second) && cache.contains(third); }, 10));
    const auto shown = cache.at(third);
    cache.erase(second);
    init->TurnUp(); // view 2: downloading
    init->TurnUp(); // view 3: from the cache at once
    EXPECT_EQ(View(), "3");
    EXPECT_EQ(init->image->sprite, shown);
    ASSERT_TRUE(harness.RunUntilReal([&] { return cache.contains(second); }, 10, 5));
    EXPECT_EQ(init->image->sprite, shown);
    EXPECT_EQ(SceneDataController::Instance()->background, shown);
    EXPECT_EQ(session.Logged("InitScene: a background for an earlier view arrived late and is not shown"),
              1u);
}

// Drawn headless on a small screen: the photo where no product stands, the product over it, and the
// cyan outline once it is selected.
TEST_F(EditorViewsTest, TheViewShowsThePhotoTheProductsAndTheSelection) {
    engine::Renderer renderer(harness.runtime());
    if (!renderer.active()) GTEST_SKIP() << "no GL context";
    engine::Screen::SetSize(270, 480);
    Open();
    app::ProductsController& products = *app::ProductsController::Instance();
    const auto loaded = [&] {
        if (products.products.size() != 2) return false;
        for (const auto& product : products.products) {
            const auto* box = product->GetChild(0)->GetComponent<engine::MeshRenderer>();
            if (box && box->enabled()) return false;
        }
        return true;
    };
    ASSERT_TRUE(harness.RunUntilReal(loaded, 20, 5));
    // The main menu stands over the photo's right side.
    products.panel_Menu->SetActive(false);
    const auto& cache = SceneDataController::Instance()->dic_Background;
    ASSERT_TRUE(harness.RunUntilReal([&] { return cache.contains(Address("room.jpg")); }, 10, 5));
    // The menus, hints and floating buttons lie over the photo view; only the view is looked at here.
    app::UIRoot::Instance()->gameObject()->SetActive(false);

    const engine::Camera& camera = *engine::Camera::main();
    const SceneDataController& scene = *SceneDataController::Instance();
    // The screen pixel of a texture point, and the photo's colour there.
    const auto screenOf = [&](Vector2 texel) { return scene.ChangeToRealScreenVector(texel); };
    const auto& photo = *scene.background->texture;
    const auto photoAt = [&](Vector2 texel) {
        return photo.GetPixel(static_cast<int>(texel.x / static_cast<float>(camera.targetTexture->width()) *
                                               static_cast<float>(photo.width())),
                              static_cast<int>(texel.y / static_cast<float>(camera.targetTexture->height()) *
                                               static_cast<float>(photo.height())));
    };
    const auto near = [](engine::Color a, engine::Color b, float by) {
        return std::abs(a.r - b.r) < by && std::abs(a.g - b.g) < by && std::abs(a.b - b.b) < by;
    };
    const auto screenAt = [&](Vector2 point) {
        return renderer.ScreenPicture().GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };

    // A product moved onto the floor in the lower middle of the view, near the camera.
    // The floor product: the sofa's fabric stands out from the photo's floor.
    engine::Transform* product = nullptr;
    for (const auto& placed : products.products)
        if (placed->GetComponent<app::ProductsInfo>()->productItemData->productsType() == 0)
            product = placed.get();
    ASSERT_NE(product, nullptr);
    const Vector2 middle{static_cast<float>(camera.targetTexture->width()) / 2,
                         static_cast<float>(camera.targetTexture->height()) / 4};
    engine::RaycastHit floor;
    ASSERT_TRUE(engine::Physics::Raycast(camera.ScreenPointToRay({middle.x, middle.y, 0}), floor, 1000,
                                         engine::LayerMask::GetMask("Floor")));
    product->SetPosition(floor.point);
    const auto* box = product->GetComponent<engine::BoxCollider>();
    const Vector3 centre = camera.WorldToScreenPoint(product->TransformPoint(box->center));
    const Vector2 texel{centre.x, centre.y};
    harness.Frame();
    const Vector2 onProduct = screenOf(texel);
    const engine::Color covered = screenAt(onProduct);
    EXPECT_FALSE(near(covered, photoAt(texel), 0.1f)) << "the product covers the photo";
    product->gameObject()->SetActive(false);
    harness.Frame();
    EXPECT_TRUE(near(screenAt(onProduct), photoAt(texel), 0.12f)) << "without it the photo shows";
    product->gameObject()->SetActive(true);
    harness.Frame();
    EXPECT_TRUE(near(screenAt(onProduct), covered, 0.02f)) << "the product's own colour";

    // Photo points that no product stands in front of show the photo.
    int photoPoints = 0;
    for (float u = 0.1f; u < 1; u += 0.2f)
        for (float v = 0.1f; v < 1; v += 0.2f) {
            const Vector2 point{u * static_cast<float>(camera.targetTexture->width()),
                                v * static_cast<float>(camera.targetTexture->height())};
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(camera.ScreenPointToRay({point.x, point.y, 0}), hit, 1000,
                                         products.objectLayer))
                continue;
            ++photoPoints;
            EXPECT_TRUE(near(screenAt(screenOf(point)), photoAt(point), 0.12f)) << u << " " << v;
        }
    EXPECT_GT(photoPoints, 5);

    // The selection's outline: cyan pixels that were not there.
    const auto cyan = [&] {
        const engine::Texture2D picture = renderer.ScreenPicture();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const engine::Color c = picture.GetPixel(x, y);
                count += c.r < 0.3f && c.g > 0.8f && c.b > 0.8f;
            }
        return count;
    };
    const int before = cyan();
    products.SetCurrentProduct(product);
    harness.Frame();
    EXPECT_GT(cyan(), before + 20);
}

} // namespace
