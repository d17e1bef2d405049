#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "scenes/MenuButtonsController.h"
#include "session/Interface.h"

#include <memory>
#include <optional>
#include <vector>

namespace app {

// The editor's placed products in list order, as the draft and the design save read them.
std::vector<PlacedProduct> PlacedProducts();

// Set-up of the editor scene, on the main camera: the catalogue's start, the stored design's products
// and the local draft; the invisible room meshes; the render texture the main camera draws the
// background picture and the room into, shown by the photo view; the stored camera views and their
// background pictures, switched by TurnUp and TurnDown.
//
// The photo view is `rawImage` inside its panel (the raw image's parent), the panel inside a fit
// container that scales it onto the screen's photo band when the texture had to be made smaller
// than the band.
class InitScene : public engine::Component {
  public:
    static constexpr int kLongestSide = 2048;

    // Banner naming the current view; its first text child gets the text.
    engine::Ref<engine::RectTransform> viewWarning;
    // The background picture, on the camera-space canvas.
    engine::Ref<engine::Image> image;
    engine::Ref<LittleWindowsController> littleWindowsController;
    engine::Ref<MenuButtonsController> menuButtons;
    engine::Ref<engine::SceneObject> trans_Lithting;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::RawImage> Image_Minimap;
    engine::Ref<engine::RectTransform> Image_Minimap_Parent;
    int minimap_shrink_size = 5;
    // Pictures of the neighbouring views, fetched ahead.
    std::shared_ptr<const engine::Sprite> next_background;
    std::shared_ptr<const engine::Sprite> last_background;
    engine::RoutineHandle ienu_viewWarning = 0;
    engine::RoutineHandle i_TurnUp = 0;
    engine::RoutineHandle i_TurnDown = 0;

    // The first local draft; run once, 2 s after the scene is created.
    void Deleysava();
    // The design's products are described: they go to the model assembly.
    void LoadingAllProducts();
    // Sizes the render texture, the photo view and the minimap for the picture on this screen.
    void ConfigScreen(const engine::Sprite& picture);
    // The room surfaces and their inactive grid twins from the floor corners and the height.
    void CreatBox(const std::vector<engine::Vector3>& points, float high);
    // A grid mesh: texture coordinates one tile per metre, no normals.
    void CreatMeshNew(engine::SceneObject& target, std::vector<engine::Vector3> vertices);
    // A room surface: normals recomputed.
    void CreatMesh(engine::SceneObject& target, std::vector<engine::Vector3> vertices);
    // Applies the scene state's camera pose to the main camera and places the background before its
    // far plane.
    void ConfigCamera();
    // The current view's background picture, then the previous and next views' pictures ahead.
    void LoadingBackgroundAndMore();
    // The next or the previous camera view, wrapping around.
    void TurnUp();
    void TurnDown();
    // The main camera glides to the scene state's pose while the background fades to white.
    engine::Routine ConfigCameraLerp();
    // The banner with the view number, for a second.
    engine::Routine ViewWarning();

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    void TurnTo(int view, engine::RoutineHandle& handle);

    std::optional<engine::Event<>::Id> productsFinished;
};

} // namespace app
