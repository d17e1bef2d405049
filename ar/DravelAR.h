#pragma once

#include "engine/ar/ARSession.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class SceneObject;
namespace ar {
class ARBackground;
class ARPointCloud;
} // namespace ar
} // namespace engine

namespace app {

class ARButtonPanel;
class ProductItem;
class UIRoot;

// Driver of the AR scene: the camera picture fills the screen, the session looks for the floor, and
// catalogue products are aimed at it with a footprint marker and placed, new or in place of the
// selected product; the return path leads back to the host.
class DravelAR : public engine::Component {
  public:
    // The product waiting to be placed; cloned at each placement.
    ProductItemData CurrentProductItemData;
    engine::Ref<app::UIRoot> UIRoot;
    engine::Ref<ARButtonPanel> PanelARButton;
    engine::Ref<engine::SceneObject> AddProductTip;
    engine::Ref<engine::SceneObject> FirstTip;
    engine::Ref<engine::SceneObject> ScanGroup;
    // The footprint marker; a touch on it places the product.
    engine::Ref<engine::SceneObject> ScanTip;
    // With the grid child "Ground_wangge".
    engine::Ref<engine::SceneObject> Ground;
    engine::Ref<engine::ar::ARSession> session;
    engine::Ref<engine::ar::ARBackground> background;
    // Enabled while the ground is searched.
    engine::Ref<engine::ar::ARPointCloud> point;
    std::vector<engine::ar::TrackedPlane> m_NewPlanes;
    // What the aiming ray hits.
    engine::LayerMask FloorLayer;
    // Millimetres added to the stored height of every placed product but ceiling products.
    float dt_depth = 100;
    bool isReplace = false;
    // The product being replaced, hidden once its replacement is placed.
    engine::Ref<engine::SceneObject> tempDeleteGameobject;
    engine::Vector3 CurrentProduct_Position;
    engine::Vector3 CurrentProduct_Rotate;
    std::int32_t CurrentProduct_High = 0;
    // JPEG of the last capture of the camera picture alone.
    std::vector<std::uint8_t> TackPictureBytes;
    float maxRayDistance = 30;
    float findingSquareDist = 0.5f;
    std::vector<engine::Ref<engine::SceneObject>> CloneModel;

    static constexpr float kBeginDelay = 3.3f;
    static constexpr float kMarkerLift = 0.002f;
    static constexpr float kRayReach = 100;

    // Starts the ground search.
    void Begin();
    // Takes the plane's position as the ground.
    void CreateAnchor(engine::Vector3 position, engine::Quaternion rotation);
    // Places the product when the touched object is the marker.
    void OnModelTouchEvent(engine::SceneObject* touched);
    // The catalogue's choice, once its description has arrived; nothing for no tile.
    void OnSelectProduct(ProductItem* tile);
    // The next choice replaces the selected product, which stays listed and shown until then.
    void OnRePlace();
    // Gives up a pending replacement (the return from aiming): placed products answer touches again.
    void CancelPlacing();
    // Places CurrentProductItemData at the marker's last position.
    void OnPlace();
    void SetProductColliderStatus(bool enabled);
    // Back to the live view.
    void ARRun();
    // Freezes the view on a picture of it.
    void ARPause();
    // Leaves AR mode at the end of the frame.
    void ARExit();
    // Hides the add-product hint and unbinds itself from the add-product button.
    void AddProductTipShow();
    // Anchors of a second kind of session; nothing registers them.
    void AddAnchor(const engine::ar::TrackedPlane& anchor);
    void UpdateAnchor(const engine::ar::TrackedPlane& anchor);
    void RemoveAnchor(const engine::ar::TrackedPlane&) {}
    void ResetAndRun() {}
    void UnsubscribeEvents() {}

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowMarker(const ProductItemData& product);
    void Aim();
    void SearchGround();
    engine::Routine ExitAtEndOfFrame();

    std::optional<std::uint64_t> tipListener;
    std::optional<std::uint64_t> touchListener;
    bool firstTipListening = false;
};

} // namespace app
