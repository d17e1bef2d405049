/*
 * Loads the editor scene on a room written straight into SceneDataController, then checks the
 * picture's layout, the room's surfaces and grid, and that touches pass through the pictures. The
 * tests call Open first, since the room and background must be in place before the scene loads,
 * and Open leaves the InitScene of the main camera in init. The layout test calls ConfigScreen
 * again for various screens, while the room test compares the meshes with rays cast from the
 * middle of the room.
 */
#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "editing/ZheDang.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "scenes/InitScene.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "tests/scenes/EditorSession.h"

#include <gtest/gtest.h>

using app::InitScene;
using app::SceneDataController;
using engine::Vector2;
using engine::Vector3;

namespace {

// Looks at the top level of the active scene and gives the first object of that name, or null.
// Inactive roots are found too, which the hidden grid relies on; deeper objects need Find on their
// root.
engine::SceneObject* Root(const std::string& name) {
    for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name == name) return root;
    return nullptr;
}

// The editor scene on a stored room of floor corners and height; a 4:3 background picture.
class EditorSceneTest : public testing::Test {
  protected:
    // The order matters: the room data, the templates and the build list must all be set before
    // LoadScene. Two frames then let the scene start before init is fetched.
    void Open(std::vector<Vector3> corners, float high, float scale) {
        SceneDataController* scene = SceneDataController::Instance();
        scene->pointers = std::move(corners);
        scene->high = high;
        scene->scale = scale;
        // The rect gives the picture its size of 1600 by 1200, so a texture of 4 by 3 pixels with
        // the same shape is enough.
        scene->background = std::make_shared<const engine::Sprite>(
            engine::Sprite{std::make_shared<engine::Texture2D>(4, 3), {0, 0, 1600, 1200}});
        app::RegisterShellTemplates();
        app::RegisterEditingTemplates();
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEditorScene);
        harness.Frame();
        harness.Frame();
        init = engine::Camera::main()->GetComponent<InitScene>();
        ASSERT_NE(init, nullptr);
    }

    test::Harness harness;
    InitScene* init = nullptr;
};

TEST_F(EditorSceneTest, RenderTextureFollowsThePictureAndTheScreen) {
    Open({}, 0, 1);
    // The band is the share of the screen that the picture covers when fitted whole. At 2160 x
    // 1080 a 4:3 picture is 1440 wide, so 1440 / 2160 = 0.6667, and the texture of 1365.33 x 1024
    // is cut to 1365. At 1080 x 1920 it is 810 high, so 810 / 1920 = 0.421875. In the last case
    // the width becomes 2048 x 1080 / 1920 = 1152.
    const struct {
        int screenWidth, screenHeight;
        float pictureWidth, pictureHeight;
        int width, height, depth;
        float bandWidth, bandHeight;
    } cases[] = {
        {2048, 1536, 1600, 1200, 2048, 1536, 16, 1, 1},         // the same shape: the first branch
        {2160, 1080, 1600, 1200, 1365, 1024, 24, 0.6667f, 1},   // a wider screen
        {1080, 1920, 1600, 1200, 2048, 1536, 16, 1, 0.421875f}, // a taller screen
        {1080, 1920, 1080, 1920, 1152, 2048, 16, 1, 1},         // 2048 x 3640 shrunk to the longest side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " " +
                     std::to_string(c.pictureWidth));
        // The size must be set before ConfigScreen, which lays the view out for the current
        // screen. The sprite needs no texture here because its rect carries the picture's size.
        engine::Screen::SetSize(c.screenWidth, c.screenHeight);
        init->ConfigScreen(engine::Sprite{nullptr, {0, 0, c.pictureWidth, c.pictureHeight}});
        const engine::RenderTexture& texture = *init->renderTexture;
        EXPECT_EQ(texture.width(), c.width);
        EXPECT_EQ(texture.height(), c.height);
        EXPECT_EQ(texture.depth(), c.depth);
        EXPECT_EQ(texture.format(), engine::RenderTextureFormat::RGB565);
        // The camera draws into the very texture that the photo view and the minimap show, so all
        // three must be switched together when it is made anew.
        EXPECT_EQ(engine::Camera::main()->targetTexture, init->renderTexture);
        EXPECT_EQ(init->rawImage->renderTexture, init->renderTexture);
        EXPECT_EQ(init->Image_Minimap->renderTexture, init->renderTexture);
        const SceneDataController& scene = *SceneDataController::Instance();
        EXPECT_NEAR(scene.screen_Change_width, c.bandWidth, 1e-4);
        EXPECT_NEAR(scene.screen_Change_height, c.bandHeight, 1e-4);
        // Whole-number halves: 1365 x 1024 gives a centre of 682, 512.
        EXPECT_EQ(scene.center_Larger,
                  Vector2(static_cast<float>(c.width / 2), static_cast<float>(c.height / 2)));
        const Vector2 size{static_cast<float>(c.width), static_cast<float>(c.height)};
        EXPECT_EQ(init->rawImage->rectTransform().sizeDelta(), size);
        EXPECT_EQ(engine::RectTransform::Of(*init->rawImage->transform()->parent()->gameObject()).sizeDelta(),
                  size);
        // Whole-number division again: 1365 x 1024 gives a minimap of 273 x 204, and its parent
        // adds 30 to each side length for 303 x 234.
        EXPECT_EQ(init->Image_Minimap->rectTransform().sizeDelta(),
                  Vector2(static_cast<float>(c.width / 5), static_cast<float>(c.height / 5)));
        EXPECT_EQ(init->Image_Minimap_Parent->sizeDelta(),
                  Vector2(static_cast<float>(c.width / 5 + 30), static_cast<float>(c.height / 5 + 30)));
        // The photo view covers the screen's band exactly, shrunk texture or not.
        const auto corners = init->rawImage->rectTransform().GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right. The tolerance takes up the
        // cut-off fraction: 1365 texels scaled by 1080 / 1024 give about 1439.6 pixels instead of
        // 1440.
        EXPECT_NEAR(corners[2].x - corners[0].x, c.bandWidth * static_cast<float>(c.screenWidth), 1.5);
        EXPECT_NEAR(corners[2].y - corners[0].y, c.bandHeight * static_cast<float>(c.screenHeight), 1.5);
    }
}

// A room of 4 m by 3.5 m and 2.8 m high at two scene units per metre.
TEST_F(EditorSceneTest, RoomMeshesCatchRaysOnTheirLayers) {
    Open({{0, 0, 0}, {8, 0, 0}, {8, 0, 7}, {0, 0, 7}}, 5.6f, 2);
    // Wall i runs from corner i to the next one, and wall 3 closes the ring back to corner 0. The
    // normals point into the room: wall 0 lies at z = 0 and so faces forward.
    const struct {
        const char* name;
        const char* layer;
        Vector3 normal;
    } surfaces[] = {{"Down", "Floor", Vector3::up()}, {"0", "Wall", Vector3::forward()},
                    {"1", "Wall", Vector3::left()},   {"2", "Wall", Vector3::back()},
                    {"3", "Wall", Vector3::right()},  {"Up", "Ceiling", Vector3::down()}};
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.name);
        engine::SceneObject* surface = Root(s.name);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->layer, engine::LayerMask::NameToLayer(s.layer));
        const auto* filter = surface->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        // Rays and drawing use the same mesh, so what is hit cannot drift from what is shown.
        EXPECT_EQ(surface->GetComponent<engine::MeshCollider>()->sharedMesh, filter->sharedMesh);
        EXPECT_EQ(surface->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name, "FX_Matte Shadow");
        // Two triangles share the diagonal from corner 0 to corner 2. Their winding decides which
        // side faces the room, so a changed order could turn the surface away from rays cast
        // inside.
        EXPECT_EQ(filter->sharedMesh->GetTriangles(0), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
        for (const Vector3& normal : filter->sharedMesh->normals)
            EXPECT_LT(Vector3::Distance(normal, s.normal), 1e-4f);
    }
    // From the room's middle every surface is hit from inside, on its own layer only.
    const Vector3 middle{4, 2.8f, 3.5f};
    // Each direction meets the surface whose normal points back at it: going right from x = 4
    // reaches wall 1 at x = 8, which faces left.
    const struct {
        Vector3 direction;
        const char* layer;
        const char* hit;
    } rays[] = {{Vector3::down(), "Floor", "Down"}, {Vector3::up(), "Ceiling", "Up"},
                {Vector3::back(), "Wall", "0"},     {Vector3::right(), "Wall", "1"},
                {Vector3::forward(), "Wall", "2"},  {Vector3::left(), "Wall", "3"}};
    for (const auto& r : rays) {
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast({middle, r.direction}, hit, 100, engine::LayerMask::GetMask(r.layer)))
            << r.hit;
        EXPECT_EQ(hit.collider->gameObject()->name, r.hit);
    }
    engine::RaycastHit hit;
    // The floor lies in this direction but is not on the "Wall" layer, so the mask must filter it
    // out.
    EXPECT_FALSE(
        engine::Physics::Raycast({middle, Vector3::down()}, hit, 100, engine::LayerMask::GetMask("Wall")));

    // The grid twins: hidden, handed to room editing, one texture tile per metre.
    engine::SceneObject* grid = Root("wangge");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->activeSelf());
    EXPECT_EQ(app::ProductsController::Instance()->wangge.get(), grid);
    // The texture coordinates are the side lengths divided by the scale of 2: the floor's 8 x 7
    // units become 4 x 3.5, and walls 5.6 units high get 2.8. Walls 1 and 3 run along the shorter
    // side, hence their 3.5.
    const struct {
        const char* name;
        std::vector<Vector2> uv;
    } twins[] = {{"_Down", {{0, 0}, {4, 0}, {4, 3.5f}, {0, 3.5f}}},
                 {"_0", {{0, 0}, {4, 0}, {4, 2.8f}, {0, 2.8f}}},
                 {"_1", {{0, 0}, {3.5f, 0}, {3.5f, 2.8f}, {0, 2.8f}}},
                 {"_2", {{0, 0}, {4, 0}, {4, 2.8f}, {0, 2.8f}}},
                 {"_3", {{0, 0}, {3.5f, 0}, {3.5f, 2.8f}, {0, 2.8f}}},
                 {"_Up", {{0, 0}, {4, 0}, {4, 3.5f}, {0, 3.5f}}}};
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.name);
        engine::SceneObject* part = grid->Find(twin.name);
        ASSERT_NE(part, nullptr);
        const auto& mesh = *part->GetComponent<engine::MeshFilter>()->sharedMesh;
        ASSERT_EQ(mesh.uv.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LT(Vector2::Distance(mesh.uv[i], twin.uv[i]), 1e-4f) << i;
        EXPECT_TRUE(mesh.normals.empty());
        const auto material = part->GetComponent<engine::MeshRenderer>()->sharedMaterial();
        ASSERT_TRUE(material);
        EXPECT_EQ(material->name, "BoxVisibleForAddModel");
        EXPECT_TRUE(material->GetTexture("_MainTex"));
    }
    // Hidden, the grid catches nothing.
    for (const Vector3 direction : {Vector3::down(), Vector3::up()})
        EXPECT_EQ(engine::Physics::RaycastAll({middle, direction}, 100).size(), 1u);
}

// The photo view, the minimap and the background let touches through to the gestures.
TEST_F(EditorSceneTest, PicturesAreNoRaycastTargets) {
    // No corners are needed, as this test looks at the canvases alone.
    Open({}, 0, 1);
    for (const char* part :
         {"Canvas_Background", "Canvas_Editor/PhotoView", "Canvas_Editor/Image_Minimap_Parent"}) {
        // The name before the slash is a scene root and the rest a path below it. Without a slash,
        // as in "Canvas_Background", the root itself is the element.
        const std::string path = part;
        const auto slash = path.find('/');
        engine::SceneObject* root = Root(path.substr(0, slash));
        ASSERT_NE(root, nullptr) << part;
        engine::SceneObject* element = slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
        ASSERT_NE(element, nullptr) << part;
        const auto graphics = element->GetComponentsInChildren<engine::Graphic>(true);
        // Without this check an element that has no graphics would pass the loop below unseen.
        EXPECT_FALSE(graphics.empty()) << part;
        for (const engine::Graphic* graphic : graphics)
            EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject()->name;
    }
    // The minimap is switched on first, so that it too has the chance to catch the touch.
    Root("Canvas_Editor")->Find("Image_Minimap_Parent")->SetActive(true);
    engine::Input::BeginTouch(0, {540, 960});
    EXPECT_FALSE(app::ZheDang::Instance()->CheckGuiRaycastObjects());
    // The touch is kept in static state and would otherwise still be down in the next test.
    engine::Input::Reset();
}

} // namespace
