#pragma once

#include "editing/ProductItemType.h"
#include "editing/Wall_Line.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace app {

class HighControllerSlider;
class ProductsInfo;

// The placed products of the editor or AR scene and the one selected among them: the selection's
// side effects (outline, rigid body, edit panel, height slider, gizmos, menus) and tap selection.
class ProductsController : public engine::Component {
  public:
    // The controller of the current scene, or none.
    static ProductsController* Instance() { return s_instance.get(); }

    // Raised by every assignment of CurrentProduct with the new selection (or none).
    engine::Event<engine::Transform*> callback_currentProduct;
    // Global brightness factor of the render settings.
    float allBrightness = 0;
    // Scene-set: wall and corner snapping on; also bounds the height slider by the room height.
    bool use_Adsorb = true;
    // productsType of the last selected product; kept when the selection becomes empty.
    int type = 0;
    engine::Ref<engine::Transform> beforeProduct;
    // Made at the first assignment of CurrentProduct.
    engine::Ref<HighControllerSlider> highControllerSlider;
    // The UI root's child "Button_Showbuttons" (brings hidden menus back), found on first need.
    engine::Ref<engine::SceneObject> Button_Showbuttons;
    // Every placed product in order of adding, loading ones included, hidden ones left out.
    std::vector<engine::Ref<engine::Transform>> products;
    // The room outline, built when the controller is created.
    std::vector<Wall_Line> wall_Lines;
    // Scene-set: the edit panel's buttons.
    engine::Ref<engine::Button> button_Cancel;
    engine::Ref<engine::Button> button_Introduction;
    engine::Ref<engine::Button> button_Replace;
    engine::Ref<engine::Button> button_Copy;
    engine::Ref<engine::Button> button_Delete;
    engine::Ref<engine::Button> button_CustomMade;
    engine::Ref<engine::Button> button_Recommend;
    // Scene-set panels: the product card, the editor's main menu, the edit panel shown while a
    // product is selected.
    engine::Ref<engine::SceneObject> panal_ProductIntroduce;
    engine::Ref<engine::SceneObject> panel_Menu;
    engine::Ref<engine::SceneObject> panal_ProductsController;
    // Scene-set: the card's picture while the product's own has not come.
    std::shared_ptr<const engine::Sprite> defult_Sprite;
    // The floor grid shown during a move, made hidden by the editor scene.
    engine::Ref<engine::SceneObject> wangge;
    // Scene-set layers: placed products, the gizmos, the room's walls.
    engine::LayerMask objectLayer;
    engine::LayerMask jiaohuLayer;
    engine::LayerMask wallLayer;
    // Footprint corners of the selection in its own frame before scale (see SetCurrentProduct_Size).
    std::vector<engine::Vector3> product_points;
    // World distance from a wall line to the centre of a snapped floor or ceiling product.
    float product_BackToCenterSize = 0;
    // Taps select and one-finger swipes move only while set; cleared while another owner has the
    // touches.
    bool execute = true;
    // Wall-snapping state of the moving gestures; a new selection starts without it.
    bool adsorb = false;
    engine::Vector3 oop;
    bool firstComein = true;
    int line_index = 0;
    // Move speed and its ramp; the last four scene-set.
    float speed = 1;
    float speed_max = 1.2f;
    float speed_min = 0.05f;
    float rat = 2;
    float duration_min = 0;
    // Two-finger gesture state.
    bool hasTwist = false;
    engine::Quaternion oldrot = engine::Quaternion::identity();
    bool has2swipe = false;
    int oldhigh = 0;
    bool swipewithUI = false;
    // The card's related-goods strip, a catalogue component.
    engine::Ref<engine::Component> relatedGoods;
    // What the card takes of a related-goods strip made above room editing.
    struct RelatedStrip {
        engine::Ref<engine::Component> strip;
        engine::Ref<engine::Button> scrollUp;
    };
    // Scene-set (the strip and the pick's placement live above room editing): shows the strip for the
    // card's product and registers the listener of its picks.
    std::function<RelatedStrip()> RecommendOnButtonClick;
    // Scene-set: remembers the product whose card opens as the model pool's theFirstProduct.
    std::function<void(engine::Transform* product)> rememberFirstProduct;
    // The product the card was opened for: detail replies of other products only fill their caches.
    engine::Ref<ProductsInfo> introduced;
    // Cycling through the products stacked under repeated taps.
    int chooseCount = 0;
    int chooseLenth = 0;
    engine::Vector3 downPosition;
    // ismove: since the last press a tap was taken or a move began; isotherplaying: a swipe, pinch
    // or two-finger swipe began in the current touch. Either blocks tap selection.
    bool ismove = false;
    bool isotherplaying = false;
    // The corner-snapping guide point.
    engine::Ref<engine::SceneObject> wallproduct_gameobject;
    engine::Ref<engine::SceneObject> gg;
    engine::Vector3 old_Position;
    engine::Quaternion old_Rotatin = engine::Quaternion::identity();
    // Copy offsets.
    std::mt19937 random{1000};
    // Scene-set: the mode handed to the catalogue panel.
    ProductItemType productItemType = ProductItemType::Normal;
    // Accumulator of the two-finger height swipe.
    float val = 0;
    // Scene-set: the model assembly's cancel of a product's queued load, by uid (room editing sits
    // below the model assembly). What it throws is logged and the delete goes on.
    std::function<void(std::int64_t uid)> stopObjfile;

    engine::Transform* CurrentProduct() const { return currentProduct.get(); }
    // The only way to select (a product) or deselect (none).
    void SetCurrentProduct(engine::Transform* value);
    // Which copy the copy button makes: AR mode's (Button_CopyAR) or the room's (Button_Copy); the
    // button holds one of the two listeners at a time.
    void UseCopyAR(bool ar);

    float AllBrightness() const { return allBrightness; }
    // Stores the factor and applies it (SetAllBrightness).
    void AllBrightness(float value);
    // Every product's brightness from its own base and the factor, clamped to 0..100; no record.
    void SetAllBrightness(float f);

    // mm: x length, y depth, z height.
    engine::Vector3 CurrentProduct_Size() const { return currentProduct_Size; }
    // Stores the size and rebuilds the footprint for the selection's placement type.
    void SetCurrentProduct_Size(engine::Vector3 size);

    engine::Vector3 V_Up() const { return v_Up; }
    // A new facing turns the selection so that its forward axis is the value.
    void SetV_Up(engine::Vector3 value);

    // Gives the rotation ring its target and shows the gizmos at a floor or ceiling product, with
    // follow functions that keep them there; hides them for a wall product or none.
    void InitController(engine::Transform* product);

    // Puts the product's bottom `high` cm above the floor and stores it as its High; the gizmos
    // follow the selection.
    void LiftProduct(engine::Transform& product, int high);

    // Whether the product is one of products (not deleted, hidden or replaced).
    bool IsPlaced(const engine::Transform* product) const;
    // Takes the product out of products, together with entries whose objects are gone.
    void RemoveProduct(const engine::Transform* product);

    // Whether the product is still loading: the renderer of its first child, the placeholder box,
    // is enabled.
    static bool IsLoading(const engine::Transform& product);
    // The main camera's ray through a screen point mapped onto the picture; none without a main
    // camera or for a point off the picture.
    static std::optional<engine::Ray> PointerRay(engine::Vector2 screenPoint);

    // Whether a footprint corner of the selection, in the world, lies outside a wall line (each
    // edge taken as an infinite line); lineIndex gets that line, or -1.
    bool OutOfRange(int& lineIndex) const;
    // Whether a footprint corner of the selection lies above the ceiling (upOrDown 1) or below the
    // floor (upOrDown 0).
    bool OutOfHeight(int& upOrDown) const;
    // One move step of a floor or ceiling selection by the swipe vector (pixels) along the camera's
    // horizontal forward and right, snapping to and sliding along the wall lines with use_Adsorb.
    void GroundProductsMoveFunction(engine::Vector2 swipe, engine::Vector3 forward, engine::Vector3 right);
    // One move step of a wall selection along its wall (sideways axis and up), snapping to the
    // room's corners and kept between floor and ceiling with use_Adsorb.
    void WallProductsMoveFunction(engine::Vector2 swipe, engine::Vector3 sideways, engine::Vector3 up);

    // The edit panel's buttons and the clear-all dialog's confirmation. Edits of a loading product
    // are not recorded; a loading product is not copied (its units are still being built), and
    // deleting or clearing it cancels its load, its description timer and its description.
    void Button_Cancel();
    // Opens the detail card for the selection and deselects it.
    void Button_Introduction();
    // The copy stands where the selection stands, owns its record, card and timer, and is selected.
    void Button_Copy();
    // The copy of AR mode: 0.5 units aside from the source in a random direction.
    void Button_CopyAR();
    void Button_Delete();
    void ClearAllProducts();
    // Opens the property panel for the selection; nothing without one.
    void ShowPropertyController();
    // A random point on the circle of the radius around the origin.
    engine::Vector2 GetCirclePoint(float radius);
    // Uniform in [min, max).
    double GetRandomValue(double min, double max);

  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The height marker and the rotation ring back at the selection after it moved.
    void FollowGizmos();
    // The pointer's edges of the frame, kept until a fixed step has used the release.
    void LatchPointer();
    void TapSelection();
    void ConfigureSlider(engine::Transform& product);
    void ShowMenus();

    engine::Ref<engine::Transform> currentProduct;
    engine::Vector3 currentProduct_Size;
    engine::Vector3 v_Up;

    // A release not yet used by a fixed step, with what held when it happened.
    struct Release {
        engine::Vector2 position;
        bool overUI = false;
        bool blocked = false; // ismove, isotherplaying or execute cleared
    };
    std::optional<Release> pendingRelease;
    int latchedFrame = -1;

    // Gesture handling: the always-on handlers from Start to destruction, the selection handlers
    // while a product is selected.
    using Gesture = engine::gestures::Gesture;
    using GestureEvent = engine::Event<const Gesture&>;
    struct GestureHandler {
        GestureEvent* event;
        GestureEvent::Id id;
    };
    void Subscribe(std::vector<GestureHandler>& into, GestureEvent& event,
                   void (ProductsController::*handler)(const Gesture&));
    static void Unsubscribe(std::vector<GestureHandler>& handlers);
    void OnSelection(engine::Transform* product);
    void OnOtherGesture(const Gesture& gesture);
    void OnTouchDown(const Gesture& gesture);
    void OnTouchUp(const Gesture& gesture);
    void OnSwipeStart(const Gesture& gesture);
    void OnSwipe(const Gesture& gesture);
    void OnSwipeEnd(const Gesture& gesture);
    void OnTwoFingerTouchStart(const Gesture& gesture);
    void OnTwoFingerSwipeStart(const Gesture& gesture);
    void OnTwist(const Gesture& gesture);
    void OnTwoFingerSwipe(const Gesture& gesture);
    void OnTwoFingerTouchUp(const Gesture& gesture);

    // Copies the selection (aside: 0.5 units off in a random direction), selects and records it.
    void CopySelection(bool aside);
    // Cancels the product's queued load, and for a loading product its description timer and a
    // description still to come.
    void CancelLoad(engine::Transform& product);
    // The next value of random, uniform in [0, 1).
    double NextRandom();

    std::vector<GestureHandler> alwaysOnHandlers;
    std::vector<GestureHandler> selectionHandlers;
    // What execute was when the current two-finger touch began, restored when it ends.
    std::optional<bool> executeBeforeTwoFingers;
    // The copy button's listener, bound at Start and swapped by UseCopyAR.
    bool copyAR = false;
    bool started = false;
    std::optional<engine::Event<>::Id> copyListener;
    void BindCopy();

    static inline engine::Ref<ProductsController> s_instance;
};

} // namespace app
