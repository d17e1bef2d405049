#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
} // namespace engine

namespace app {

class ProductsController;
class UIRoot;

// Build indexes of the scenes; the host sends other indexes for AR sessions too, 3 as a rule.
enum SceneIndex : int {
    kEntryScene = 0,
    kPhotoRoomScene = 1,
    kEditorScene = 2,
    kARScene = 3,
    kLoadingScene = 4
};

// The app's scenes, each made by its builder: the entry scene with the session hub, the scene state
// and the UI root; the photo room set-up; the editor on a stored room; AR mode, whose builder comes
// from the layer above (none: an empty scene).
std::vector<engine::SceneBuild> SceneBuildList(std::function<void()> buildAR = {});

// Pieces of the scene builders, shared with the AR scene's.
// The scene's UI root; only the entry scene shows the loading veil.
UIRoot* AddUIRoot(bool withVeil);
engine::Camera* AddMainCamera();
engine::SceneObject* AddCanvas(const char* name);
engine::SceneObject* AddButton(engine::SceneObject& canvas, const char* name);
// The placed products, their edit history and the queue that builds their models.
ProductsController& AddProductsAssembly();
// A UI element under the parent, anchored at one point of it.
engine::RectTransform& AddElement(engine::SceneObject& parent, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 size);
// Fills its parent.
engine::RectTransform& AddStretched(engine::SceneObject& parent, const char* name);

} // namespace app
