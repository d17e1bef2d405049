/*
 * Checks which elements a raycaster finds on its own canvas and compares that with the event
 * system's search over all canvases. The helper queries a single raycaster at a point given in
 * canvas units. The tests then switch raycasters, canvases and cameras off, or redirect a camera,
 * to see when elements stop being hit.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"

#include <memory>
#include <vector>

using engine::GraphicRaycaster;
using engine::RaycastResult;
using engine::SceneObject;

namespace {

struct Raycaster : UiTest {
    // Starts the list with a null entry and checks that it is still in front afterwards, which
    // proves that the raycaster appends to what the caller passes in. The entry is left out of the
    // returned objects.
    std::vector<SceneObject*> Under(const GraphicRaycaster& raycaster, engine::Vector2 canvasPoint) {
        std::vector<RaycastResult> results{{nullptr}}; // appended to, not replaced
        raycaster.Raycast({Screen(canvasPoint), Screen(canvasPoint), {}}, results);
        std::vector<SceneObject*> found;
        for (std::size_t i = 1; i < results.size(); ++i)
            found.push_back(results[i].gameObject);
        EXPECT_EQ(results.front().gameObject, nullptr);
        return found;
    }
};

TEST_F(Raycaster, ListsItsOwnCanvasElementsUnderThePointTopmostFirst) {
    auto* raycaster = canvas->AddComponent<GraphicRaycaster>();
    SceneObject* back = Element("Back", canvas, {0, 0}, {400, 400})->gameObject();
    SceneObject* front = Element("Front", back, {50, 0}, {100, 100})->gameObject();
    // Covers everything on this canvas but is no raycast target, so it must neither appear nor
    // block.
    Element("Silent", canvas, {0, 0}, {400, 400})->raycastTarget = false;

    // Another canvas above covers the same spot: the event system sees it, this raycaster does not.
    SceneObject* other = SceneObject::Create("Overlay");
    other->AddComponent<engine::Canvas>()->sortingOrder = 5;
    SceneObject* cover = Element("Cover", other, {0, 0}, {400, 400})->gameObject();

    // x 50 lies in both elements, with the child above its parent; x -100 lies in Back alone, and
    // x 300 is past its edge at 200.
    EXPECT_EQ(Under(*raycaster, {50, 0}), (std::vector<SceneObject*>{front, back}));
    EXPECT_EQ(Under(*raycaster, {-100, 0}), (std::vector<SceneObject*>{back}));
    EXPECT_EQ(Under(*raycaster, {300, 0}), (std::vector<SceneObject*>{}));
    EXPECT_EQ(engine::EventSystem::RaycastAll(Screen({50, 0})),
              (std::vector<SceneObject*>{cover, front, back}));

    // Either switch silences it: the raycaster's own or that of its canvas.
    raycaster->SetEnabled(false);
    EXPECT_TRUE(Under(*raycaster, {50, 0}).empty());
    raycaster->SetEnabled(true);
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Under(*raycaster, {50, 0}).empty());
}

TEST_F(Raycaster, HitsACameraSpaceCanvasOnlyWhileItsCameraDrawsOntoTheScreen) {
    auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    SceneObject* background = SceneObject::Create("Background");
    auto* backgroundCanvas = background->AddComponent<engine::Canvas>();
    backgroundCanvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    backgroundCanvas->worldCamera = camera;
    // Higher than the overlay canvas on purpose, to show that the order does not lift a camera
    // canvas above an overlay.
    backgroundCanvas->sortingOrder = 9;
    auto* raycaster = background->AddComponent<GraphicRaycaster>();
    SceneObject* picture = Element("Picture", background, {0, 0}, {400, 400})->gameObject();
    SceneObject* button = Element("Button", canvas, {50, 0}, {100, 100})->gameObject();
    // Runs the search anew on each call, as the setup changes between the checks.
    const auto all = [&] { return engine::EventSystem::RaycastAll(Screen({50, 0})); };

    EXPECT_EQ(all(), (std::vector<SceneObject*>{button, picture}))
        << "overlays lie over it whatever the order";
    // x -100 misses the button, which spans 0 to 100, and leaves the picture alone.
    EXPECT_EQ(Under(*raycaster, {-100, 0}), (std::vector<SceneObject*>{picture}));

    // A picture drawn into a texture is not on the screen, so a screen point cannot hit it.
    camera->targetTexture = std::make_shared<engine::RenderTexture>(1024, 2048);
    EXPECT_EQ(all(), (std::vector<SceneObject*>{button})) << "drawn into a texture";
    EXPECT_TRUE(Under(*raycaster, {-100, 0}).empty()) << "drawn into a texture";
    camera->targetTexture = nullptr;
    camera->SetEnabled(false);
    EXPECT_EQ(all(), (std::vector<SceneObject*>{button})) << "its camera is off";

    // Without a camera the canvas counts as an overlay, so its order of 9 now puts it in front.
    // The camera that is still switched off no longer matters.
    backgroundCanvas->worldCamera = nullptr; // an overlay of a higher order
    EXPECT_EQ(all(), (std::vector<SceneObject*>{picture, button}));
}

TEST_F(Raycaster, FindsNothingOffACanvas) {
    SceneObject* loose = SceneObject::Create("Loose");
    auto* raycaster = loose->AddComponent<GraphicRaycaster>();
    // Lies under the tested point, but on a canvas that is not the raycaster's.
    Element("Back", canvas, {0, 0}, {400, 400});
    EXPECT_TRUE(Under(*raycaster, {0, 0}).empty());
}

} // namespace
