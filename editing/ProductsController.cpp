/*
 * Holds the selection among the placed products and moves, turns, lifts, copies and removes it. A
 * release is latched in whichever callback runs first in the frame and resolved by rays in
 * FixedUpdate, which calls SetCurrentProduct; that raises callback_currentProduct, and OnSelection
 * then attaches the gesture handlers. Gesture starts store the old position, rotation or height,
 * and gesture ends pass old and new to the edit records. The flags execute, ismove and
 * isotherplaying are shared by all this to keep a drag, a two-finger gesture or a held widget from
 * counting as a tap.
 */
#include "editing/ProductsController.h"

#include "editing/BrightnessUnit.h"
#include "editing/ClickToCancel.h"
#include "editing/EditRecords.h"
#include "editing/HighControllerSlider.h"
#include "editing/IntroduceScroll.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsInfo.h"
#include "editing/PropertyController.h"
#include "editing/RoomFloor.h"
#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "editing/ZheDang.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace app {
namespace {

constexpr float kTapDistance = 500;

// Selected products move under physics and show their outline; the others stay put, unmarked.
void MarkSelected(engine::Transform& product, bool selected) {
    if (auto* body = product.GetComponent<engine::Rigidbody>()) body->isKinematic = !selected;
    if (auto* outline = product.GetComponent<ProductHighlightingController>())
        selected ? outline->HighlightingOn() : outline->HighlightingOff();
}

// A borrowed pointer, null when the object has no ProductsInfo or the info has no record, so test
// it before use.
ProductItemData* Record(const engine::Transform& product) {
    const auto* info = product.GetComponent<ProductsInfo>();
    return info ? info->productItemData.get() : nullptr;
}

// A widget of the product card, by name in its group.
template <class T> engine::Ref<T> CardPart(const engine::Transform& group, std::string_view name) {
    engine::Transform* part = group.Find(name);
    return part ? part->gameObject()->GetComponent<T>() : nullptr;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool PointerOverUI() {
    // Without a ZheDang instance nothing counts as over the UI.
    const ZheDang* ui = ZheDang::Instance();
    return ui && ui->CheckGuiRaycastObjects();
}

// The main camera's ray through the point's screen point hits the room's walls within 100 units.
bool WallBehind(engine::Vector3 point, engine::LayerMask wallLayer, engine::RaycastHit& hit) {
    constexpr float kWallDistance = 100;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // The point is projected to a pixel and the ray cast back through it, so the wall found is the
    // one the camera meets there. Nothing is found without a main camera.
    const engine::Vector3 screen = camera->WorldToScreenPoint(point);
    return engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit, kWallDistance,
                                    wallLayer);
}

float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    // Height is left out, so a room corner counts as near at whatever height the product hangs.
    return engine::Vector2(a.x - b.x, a.z - b.z).magnitude();
}

// A copy's ProductsInfo made new: its own record (every field of the source's but the order table
// and the replace link, with its own option list and a new uid), no card content, timer or
// request of the source's.
void StartAfresh(ProductsInfo& info, const ProductItemData& source) {
    auto record = std::make_shared<ProductItemData>(source);
    record->Horder = nullptr;
    // Copying the record copies the pointer to the list, not the list, so it is cloned here;
    // otherwise copy and source would share their options.
    record->Dorder = source.Dorder ? std::make_shared<std::vector<MDictionary>>(*source.Dorder)
                                   : std::make_shared<std::vector<MDictionary>>();
    record->replaceproduct = nullptr;
    if (record->addsource == 2) record->addsource = 0;
    record->uid = ProductItemData::NextUid();
    info.productItemData = std::move(record);
    // From here on, what the component copied from the source is dropped, so that the copy does
    // not write into the source's card widgets or hold its timer and callback.
    info.val = nlohmann::ordered_json();
    info.image_Product = nullptr;
    info.image_Logo = nullptr;
    info.image_Feimaipin = nullptr;
    info.name = nullptr;
    info.productNum = nullptr;
    info.productPrice = nullptr;
    info.productSize = nullptr;
    info.howLong = nullptr;
    info.sprite_Product = nullptr;
    info.sprite_Logo = nullptr;
    info.text_Name.clear();
    info.text_productNum.clear();
    info.text_productPrice.clear();
    info.text_productSize.clear();
    info.text_howLong.clear();
    info.timer = nullptr;
    info._callback = nullptr;
    info.NetInterface = nullptr;
    info.isovertime = false;
    info.i_GetProductImage = 0;
    info.i_GetLogoImage = 0;
}

// World distance from a wall line to the centre of a snapped floor or ceiling product of the depth
// (mm): half its scaled depth, stretched by Width, and a margin.
float BackToCenterSize(float depth, const ProductItemData& record) {
    // A depth of 600 mm at 100 percent and scene scale 1 gives 0.3 + 0.05 = 0.35. Scale 200
    // doubles the margin too, giving 0.7.
    return (depth / 1000 * 0.5f * static_cast<float>(record.Width) / 100 + 0.05f) * RoomFloor::SceneScale() *
           static_cast<float>(record.Scale) / 100;
}

} // namespace

void ProductsController::Awake() {
    s_instance = this;
    // Without scene data no lines are built here, and with no lines OutOfRange reports nothing as
    // outside.
    if (const SceneDataController* scene = SceneDataController::Instance())
        wall_Lines = Wall_Line::Outline(scene->pointers);
}

// The order matters: the old product is unmarked, the new one stored, the gizmos set and the event
// raised before the slider and panel are filled. Null clears the selection and hides the panel.
// Selecting the current product again runs through it all but does not destroy it.
void ProductsController::SetCurrentProduct(engine::Transform* value) {
    // Snap state belongs to the product being left; kept, it would hold the next one at a wall it
    // never touched.
    wallproduct_gameobject = nullptr;
    adsorb = false;
    engine::Transform* previous = currentProduct.get();
    if (previous) MarkSelected(*previous, false);
    beforeProduct = previous;
    currentProduct = value;
    // Only a product that is left goes: destroying the one just selected would leave a dead selection.
    if (previous && previous != value) {
        if (auto* info = previous->GetComponent<ProductsInfo>(); info && info->badModel)
            engine::Destroy(previous->gameObject());
    }
    InitController(value);
    if (value) MarkSelected(*value, true);
    // Raised once currentProduct and the marks are set, so a listener that asks for the current
    // product gets the new one.
    callback_currentProduct.Raise(value);

    // Made at the first selection change and kept, so the two press listeners are added once per
    // widget. If the template is missing, the next change tries again.
    if (!highControllerSlider) {
        highControllerSlider = HighControllerSlider::Show(
            panal_ProductsController ? panal_ProductsController->transform() : nullptr);
        if (highControllerSlider) {
            const engine::Ref<ProductsController> self(this);
            // Holding the handle clears execute, which stops swipes from moving the product and
            // releases from counting as taps.
            highControllerSlider->AddPointDownListener([self] {
                if (self) self->execute = false;
            });
            highControllerSlider->AddPointUpListener([self] {
                if (self) self->execute = true;
            });
        }
    }
    // A handler of the event may have changed the selection again; the rest follows the current one.
    engine::Transform* selected = currentProduct.get();
    if (selected) ConfigureSlider(*selected);
    const ProductItemData* record = selected ? Record(*selected) : nullptr;
    // Covers both a cleared selection and an object without a record.
    if (!record) {
        SetShown(panal_ProductsController, false);
        return;
    }
    // The swipe and twist handlers choose between floor and wall movement by this stored type, so
    // it must follow the selection.
    type = record->productsType();
    SetCurrentProduct_Size(record->Size);
    if (button_CustomMade) button_CustomMade->gameObject()->SetActive(record->type != "sku");
    SetShown(panal_ProductsController, true);
    if (!Button_Showbuttons)
        if (UIRoot* root = UIRoot::Instance())
            Button_Showbuttons = root->gameObject()->Find("Button_Showbuttons");
    if (panel_Menu && !panel_Menu->activeSelf()) ShowMenus();
    // The starting value of the last free position, to which GroundProductsMoveFunction returns
    // the product after a failed snap.
    oop = selected->position();
}

void ProductsController::ConfigureSlider(engine::Transform& product) {
    HighControllerSlider* slider = highControllerSlider.get();
    const ProductItemData* record = Record(product);
    if (!slider || !record) return;
    int maximum = 500;
    if (use_Adsorb) {
        const SceneDataController* scene = SceneDataController::Instance();
        // Converts the room height to unscaled centimetres. A height of 2.8 at scale 1 gives 280,
        // and a product with Size.z of 800 mm at Scale 100 takes 80 of it, leaving a maximum of
        // 200.
        const float roomCm = scene ? scene->high / scene->scale * 100 : 0;
        // The room height left above the product, never below the slider's minimum.
        maximum =
            std::max(static_cast<int>(roomCm - record->Size.z / 10 * static_cast<float>(record->Scale) / 100),
                     slider->minValue);
    }
    // Must precede InitText, which fits its window to this maximum.
    slider->SetMaxValue(maximum);
    const int placement = record->productsType();
    // Height is set this way for the floor and ceiling placements, 0 and 2; for others the slider
    // is hidden.
    slider->gameObject()->SetActive(placement == 0 || placement == 2);
    slider->InitText(record->High);
    const engine::Ref<ProductsController> self(this);
    const engine::Ref<HighControllerSlider> widget(slider);
    // Replaces the previous listener. The product is looked up at the time of the call and not
    // captured, so the value goes to whatever is selected then, and a hidden slider lifts nothing.
    slider->AddSliderListener([self, widget](int high) {
        if (!self || !widget || !widget->gameObject()->activeInHierarchy()) return;
        if (engine::Transform* selected = self->CurrentProduct()) self->LiftProduct(*selected, high);
    });
}

void ProductsController::ShowMenus() {
    ClickToCancel::ShowMenu(true);
    SetShown(Button_Showbuttons, false);
    if (UIRoot* root = UIRoot::Instance())
        if (auto* cancel = root->gameObject()->GetComponentInChildren<ClickToCancel>(true))
            cancel->menu_show = true;
}

void ProductsController::InitController(engine::Transform* product) {
    RotController* ring = RotController::Instance();
    ShowHighController* marker = ShowHighController::Instance();
    // Marker and ring are set up together, so with either missing neither is touched.
    if (!ring || !marker) return;
    ring->target = product;
    const ProductItemData* record = product ? Record(*product) : nullptr;
    // No selection and no record count as placement 1, so they take the branch that resets both
    // gizmos. A placement other than 0, 1 or 2 leaves them as they were.
    const int placement = record ? record->productsType() : 1;
    if (placement == 0 || placement == 2) {
        marker->InitPosition(true, ShowHighController::Placing(product));
        marker->FollowFunction(ShowHighController::Following(product));
        // Run once here so that the marker stands at the product before its first move.
        marker->ExecuteFollowFunction();
        const RotController::Action placing = RotController::Placing(product);
        ring->InitPosition(true, placing);
        ring->FollowFunction(placing);
    } else if (placement == 1) {
        marker->InitPosition(false, nullptr);
        ring->InitPosition(false, nullptr);
    }
}

void ProductsController::AllBrightness(float value) {
    allBrightness = value;
    SetAllBrightness(value);
}

void ProductsController::SetAllBrightness(float f) {
    for (const engine::Ref<engine::Transform>& product : products) {
        ProductItemData* record = product ? Record(*product) : nullptr;
        if (!record) continue;
        // Computed from curBrightness and curbrightnessScale, which are not changed here, so
        // repeated calls do not add up. With 50 at scale 1, an f of 1.5 gives 65, and an f of 3
        // gives 110, clamped to 100.
        const float raw = static_cast<float>(record->curBrightness) + (f - record->curbrightnessScale) * 30;
        const int b = std::clamp(static_cast<int>(raw), 0, 100);
        for (BrightnessUnit* unit : product->gameObject()->GetComponentsInChildren<BrightnessUnit>(true))
            unit->SetBrightness(b);
        // Stored as well as shown, so that record and light units agree.
        record->Brightness = b;
    }
}

void ProductsController::SetCurrentProduct_Size(engine::Vector3 size) {
    product_points.clear();
    currentProduct_Size = size;
    // Reads the placement from currentProduct, so the selection must be stored before this is
    // called.
    const ProductItemData* record = currentProduct ? Record(*currentProduct) : nullptr;
    const int placement = record ? record->productsType() : -1;
    const float x = size.x, y = size.y, z = size.z;
    if (placement == 0 || placement == 2) {
        // The footprint on the floor: x is the length and y the depth. A wall product below uses
        // length and height, x and z, in its own upright plane instead.
        product_points = {{x, 0, y}, {x, 0, -y}, {-x, 0, -y}, {-x, 0, y}};
        product_BackToCenterSize = BackToCenterSize(y, *record);
    } else if (placement == 1) {
        product_points = {{x, z, 0}, {x, -z, 0}, {-x, -z, 0}, {-x, z, 0}};
    } else {
        // Four zero points reduce the range tests to the product's pivot.
        product_points.assign(4, engine::Vector3::zero());
    }
    // Halves the size and turns mm into m in one go: a length of 1200 gives corners at 0.6 and
    // -0.6. Scale and rotation are left out, because TransformPoint applies them in the range
    // tests.
    for (engine::Vector3& corner : product_points)
        corner = corner / 2000;
}

void ProductsController::SetV_Up(engine::Vector3 value) {
    // An unchanged direction returns early, so a turn the user gave the product on its wall
    // survives until the wall changes.
    if (value == v_Up) return;
    v_Up = value;
    if (currentProduct) currentProduct->SetRotation(engine::Quaternion::LookRotation(value));
}

void ProductsController::LiftProduct(engine::Transform& product, int high) {
    ProductItemData* record = Record(product);
    if (!record) return;
    engine::Vector3 position = product.position();
    // High counts from the floor to the product's bottom, while the position is its pivot. With
    // the floor at 0, the pivot 0.4 above the bottom and scene scale 1, a high of 50 gives y =
    // 0.9.
    position.y = RoomFloor::Y() + RoomFloor::PivotAboveBottom(*record) +
                 static_cast<float>(high) * RoomFloor::SceneScale() / 100;
    product.SetPosition(position);
    record->High = high;
    // The gizmos belong to the selection, so lifting another product must not drag them along.
    if (&product == CurrentProduct()) FollowGizmos();
}

void ProductsController::FollowGizmos() {
    if (ShowHighController* marker = ShowHighController::Instance()) marker->ExecuteFollowFunction();
    if (RotController* ring = RotController::Instance()) ring->ExecuteFollowFunction();
}

void ProductsController::RemoveProduct(const engine::Transform* product) {
    // Entries whose product is already gone are dropped on the way. The object itself is not
    // touched.
    std::erase_if(products, [product](const engine::Ref<engine::Transform>& entry) {
        return !entry || entry.get() == product;
    });
}

bool ProductsController::IsLoading(const engine::Transform& product) {
    // The first child is the placeholder shown during the load. A product without that child or
    // without a renderer on it counts as loaded.
    const engine::Transform* placeholder = product.GetChild(0);
    const auto* renderer =
        placeholder ? placeholder->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer && renderer->enabled();
}

std::optional<engine::Ray> ProductsController::PointerRay(engine::Vector2 screenPoint) {
    const engine::Camera* camera = engine::Camera::main();
    const SceneDataController* scene = SceneDataController::Instance();
    if (!camera || !scene) return std::nullopt;
    // The touch is in screen pixels while the camera needs a pixel of the picture; a point beside
    // the picture gives no ray.
    const engine::Vector2 pixel = scene->ScreenVectorChange(screenPoint);
    if (pixel == SceneDataController::kOffPicture) return std::nullopt;
    return camera->ScreenPointToRay({pixel.x, pixel.y, 0});
}

void ProductsController::LatchPointer() {
    // Called from Update, FixedUpdate and the touch-up handlers; the first call in a frame does
    // the work, so the flags are read before those handlers clear them.
    if (latchedFrame == engine::Time::frameCount()) return;
    latchedFrame = engine::Time::frameCount();
    // A new press starts as a possible tap until a swipe sets the flag again.
    if (engine::Pointer::down()) ismove = false;
    // Whether the release is blocked is fixed now, since the flags may be reset before the next
    // fixed step. The release waits in pendingRelease, because a frame can pass without such a
    // step.
    if (engine::Pointer::up())
        pendingRelease =
            Release{engine::Pointer::position(), PointerOverUI(), ismove || isotherplaying || !execute};
}

void ProductsController::Update() {
    LatchPointer();
}

void ProductsController::FixedUpdate() {
    LatchPointer();
    if (!pendingRelease) return;
    // Copied and cleared before the tests, so a release is handled once even when it is turned
    // down.
    const Release release = *pendingRelease;
    pendingRelease.reset();
    if (release.overUI || !execute || release.blocked) return;
    // Stays set until the next press, so a release without a new press is blocked.
    ismove = true;
    const std::optional<engine::Ray> ray = PointerRay(release.position);
    if (!ray) return;
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(*ray, kTapDistance, objectLayer);
    if (hits.empty()) return;
    engine::RaycastHit gizmo;
    // Anything on jiaohuLayer under the tap takes it, and the selection stays.
    if (engine::Physics::Raycast(*ray, gizmo, kTapDistance, jiaohuLayer)) return;
    const int count = static_cast<int>(hits.size());
    // Repeated taps step through products that lie behind one another: with 3 hits the index runs
    // 0, 1, 2, 0. A different number of hits counts as a new place and starts at 0.
    if (count == chooseLenth) {
        chooseCount = (chooseCount + 1) % count;
    } else {
        chooseCount = 0;
        chooseLenth = count;
    }
    engine::Transform* candidate = hits[static_cast<std::size_t>(chooseCount)].transform;
    engine::Transform* old = currentProduct.get();
    // Tapping the selected product changes nothing and records nothing, though the index above has
    // moved on.
    if (old && candidate == old) return;
    // Cleared first, so listeners see a deselection in between and OnSelection drops and renews
    // its gesture handlers.
    SetCurrentProduct(nullptr);
    SetCurrentProduct(candidate);
    // A product still loading is selected but left out of the edit records.
    if (!IsLoading(*candidate)) RecordSelect(old, candidate);
}

void ProductsController::Start() {
    engine::Screen::autorotateToLandscapeLeft() = true;
    engine::Screen::autorotateToLandscapeRight() = true;
    const engine::Ref<ProductsController> self(this);
    // The button may outlive this controller, so the handler holds a Ref and tests it. A button
    // that is not set is skipped.
    const auto bind = [&self](const engine::Ref<engine::Button>& button,
                              void (ProductsController::*handler)()) {
        if (button)
            button->onClick.Add([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(button_Cancel, &ProductsController::Button_Cancel);
    bind(button_Introduction, &ProductsController::Button_Introduction);
    // Set before BindCopy: until now UseCopyAR has only stored its choice, which is bound here.
    started = true;
    BindCopy();
    bind(button_Delete, &ProductsController::Button_Delete);
    bind(button_Recommend, &ProductsController::ShowPropertyController);
    callback_currentProduct.Add([self](engine::Transform* product) {
        if (self) self->OnSelection(product);
    });
    auto& gestures = engine::gestures::GestureRecogniser::Current();
    // These stay subscribed without a selection, because other gestures must block a tap, and a
    // touch must reset the flags, at all times.
    Subscribe(alwaysOnHandlers, gestures.swipeStart, &ProductsController::OnOtherGesture);
    Subscribe(alwaysOnHandlers, gestures.pinch, &ProductsController::OnOtherGesture);
    Subscribe(alwaysOnHandlers, gestures.twoFingerSwipeStart, &ProductsController::OnOtherGesture);
    Subscribe(alwaysOnHandlers, gestures.touchDown, &ProductsController::OnTouchDown);
    Subscribe(alwaysOnHandlers, gestures.touchUp, &ProductsController::OnTouchUp);
}

void ProductsController::OnDestroy() {
    // The gesture events belong to the shared recogniser, so the handlers are taken off both lists
    // here.
    Unsubscribe(alwaysOnHandlers);
    Unsubscribe(selectionHandlers);
}

void ProductsController::Subscribe(std::vector<GestureHandler>& into, GestureEvent& event,
                                   void (ProductsController::*handler)(const Gesture&)) {
    const engine::Ref<ProductsController> self(this);
    // The event is stored with the id because an id can be removed only from the event that issued
    // it. The event must therefore outlive the entry.
    into.push_back({&event, event.Add([self, handler](const Gesture& gesture) {
                        if (self) (self.get()->*handler)(gesture);
                    })});
}

void ProductsController::Unsubscribe(std::vector<GestureHandler>& handlers) {
    for (const GestureHandler& handler : handlers)
        handler.event->Remove(handler.id);
    handlers.clear();
}

void ProductsController::OnSelection(engine::Transform* product) {
    if (!product) {
        Unsubscribe(selectionHandlers);
        return;
    }
    // When one product follows another without a null in between, the handlers are already
    // attached; adding them twice would apply each swipe twice.
    if (!selectionHandlers.empty()) return;
    auto& gestures = engine::gestures::GestureRecogniser::Current();
    Subscribe(selectionHandlers, gestures.swipeStart, &ProductsController::OnSwipeStart);
    Subscribe(selectionHandlers, gestures.swipe, &ProductsController::OnSwipe);
    Subscribe(selectionHandlers, gestures.swipeEnd, &ProductsController::OnSwipeEnd);
    Subscribe(selectionHandlers, gestures.twoFingerTouchStart, &ProductsController::OnTwoFingerTouchStart);
    Subscribe(selectionHandlers, gestures.twoFingerSwipeStart, &ProductsController::OnTwoFingerSwipeStart);
    Subscribe(selectionHandlers, gestures.twist, &ProductsController::OnTwist);
    Subscribe(selectionHandlers, gestures.twoFingerSwipe, &ProductsController::OnTwoFingerSwipe);
    Subscribe(selectionHandlers, gestures.twoFingerTouchUp, &ProductsController::OnTwoFingerTouchUp);
}

void ProductsController::OnOtherGesture(const Gesture&) {
    isotherplaying = true;
}

void ProductsController::OnTouchDown(const Gesture& gesture) {
    if (gesture.touchCount != 1 || gesture.fingers.empty()) return;
    const float t = gesture.fingers.front().actionTime;
    // Short touches move at the lowest speed, which allows fine placing.
    if (t < duration_min) {
        speed = speed_min;
        return;
    }
    const float range = speed_max - speed_min;
    const float u = rat * (t - duration_min);
    // Rises quickly at first and then levels off towards speed_max without reaching it. With
    // speeds 1 to 5 and rat 4, one second past duration_min gives u = 4 and a speed of 1 + 4 * 4 /
    // 8 = 3.
    speed = speed_min + range * u / (u + range);
}

void ProductsController::OnTouchUp(const Gesture& gesture) {
    if (gesture.touchCount != 1) return;
    // The tap test must see the release as blocked even when this frame had no fixed step.
    LatchPointer();
    isotherplaying = false;
    hasTwist = false;
    has2swipe = false;
    speed = 1;
}

void ProductsController::OnSwipeStart(const Gesture&) {
    // The flag lasts until OnSwipeEnd, so a swipe begun over the UI does not move the product even
    // after it leaves the UI.
    if (PointerOverUI()) {
        swipewithUI = true;
        return;
    }
    const engine::Transform* product = currentProduct.get();
    if (!product) return;
    SetShown(wangge, true);
    // Marks the touch as a drag, so that its release is not taken as a tap.
    ismove = true;
    // The old position that OnSwipeEnd hands to RecordMove.
    downPosition = product->position();
}

void ProductsController::OnSwipe(const Gesture& gesture) {
    // Once a twist or a two-finger swipe was seen, the touch no longer drags, even when one finger
    // stays down.
    if (swipewithUI || hasTwist || has2swipe) return;
    ClickToCancel::ShowMenu(false);
    SetShown(panal_ProductsController, false);
    engine::Transform* product = currentProduct.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!product || !execute || !camera || PointerOverUI()) return;
    if (type == 1) {
        engine::RaycastHit hit;
        // When the camera sees another wall behind the product, the product turns to that wall and
        // moves to the point hit. On the same wall the normal matches v_Up and the position is
        // left to the swipe.
        if (WallBehind(product->position(), wallLayer, hit) && -hit.normal != v_Up) {
            SetV_Up(-hit.normal);
            product->SetPosition(hit.point);
        }
    }
    const engine::Vector3 look = camera->transform()->forward();
    // The view direction is flattened, so a swipe up moves the product away from the viewer at
    // constant height however the camera is tilted.
    const engine::Vector3 forward = engine::Vector3(look.x, 0, look.z).normalized();
    const engine::Vector3 up = engine::Vector3::up();
    if (type == 0 || type == 2)
        GroundProductsMoveFunction(gesture.swipeVector, forward,
                                   engine::Vector3::Cross(up, forward).normalized());
    else if (type == 1)
        WallProductsMoveFunction(gesture.swipeVector,
                                 engine::Vector3::Cross(product->forward(), up).normalized(), up);
}

void ProductsController::OnSwipeEnd(const Gesture&) {
    if (!PointerOverUI()) {
        ClickToCancel::ShowMenu(true);
        SetShown(panal_ProductsController, true);
    }
    engine::Transform* product = currentProduct.get();
    if (product) SetShown(wangge, false);
    // Two-finger gestures are recorded in OnTwoFingerTouchUp, so recording a move here as well
    // would add a second entry for the same touch.
    if (product && !swipewithUI && !has2swipe && !hasTwist && !IsLoading(*product))
        RecordMove(product, downPosition, product->position());
    swipewithUI = false;
}

void ProductsController::OnTwoFingerTouchStart(const Gesture&) {
    // Something else may have switched execute off already, so its state is kept and given back at
    // touch-up.
    executeBeforeTwoFingers = execute;
    execute = false;
    const engine::Transform* product = currentProduct.get();
    if (!product) return;
    // Rotation and height before the gesture, which OnTwoFingerTouchUp records as the old values.
    oldrot = product->rotation();
    if (const ProductItemData* record = Record(*product)) oldhigh = record->High;
}

void ProductsController::OnTwoFingerSwipeStart(const Gesture&) {
    // Once two fingers swipe, the gesture sets the height, so twisting is off until
    // OnTwoFingerTouchUp turns it on again.
    engine::gestures::GestureRecogniser::Current().SetTwistEnabled(false);
}

void ProductsController::OnTwist(const Gesture& gesture) {
    // Set even without a product, so that the rest of the touch does not count as a one-finger
    // swipe.
    hasTwist = true;
    engine::Transform* product = currentProduct.get();
    if (!product) return;
    // Floor and ceiling products turn about their up axis, wall products about their forward axis,
    // which points into the wall; turning about another axis would tilt them off it.
    if (type == 0 || type == 2)
        product->Rotate(engine::Vector3::up(), -gesture.twistAngle, engine::Space::Self);
    else if (type == 1)
        product->Rotate(engine::Vector3::forward(), gesture.twistAngle, engine::Space::Self);
}

void ProductsController::OnTwoFingerSwipe(const Gesture& gesture) {
    has2swipe = true;
    const engine::Transform* product = currentProduct.get();
    HighControllerSlider* widget = highControllerSlider.get();
    ProductItemData* record = product ? Record(*product) : nullptr;
    // Height goes through the slider, so nothing happens while it is hidden.
    if (type == 1 || !record || !widget || !widget->slider || !widget->gameObject()->activeInHierarchy())
        return;
    // Small movements are collected: two events of 0.3 give 0.6 and then 1.2, which moves the
    // height by 1 cm and starts again at 0. A large movement also counts as 1 cm, since the
    // remainder is dropped.
    val += (gesture.fingers.empty() ? 0 : gesture.fingers.front().deltaPosition.y) * 2;
    int value = static_cast<int>(std::lround(widget->slider->value()));
    if (val >= 1) {
        value += 1;
        val = 0;
    } else if (val <= -1) {
        value -= 1;
        val = 0;
    }
    widget->SetSliderValue(value);
    // Read back from the handle and not taken from value, because SetSliderValue clamps to the
    // range.
    record->High = static_cast<int>(std::lround(widget->slider->value()));
}

void ProductsController::OnTwoFingerTouchUp(const Gesture&) {
    // The tap test sees the release while the two fingers still hold the touches, also in a frame
    // without a fixed step.
    LatchPointer();
    // A dialog or the ring that held the touches before the two fingers keeps them.
    if (executeBeforeTwoFingers) execute = *executeBeforeTwoFingers;
    // Emptied so that a touch-up without a matching start leaves execute as it is.
    executeBeforeTwoFingers.reset();
    engine::gestures::GestureRecogniser::Current().SetTwistEnabled(true);
    engine::Transform* product = currentProduct.get();
    if (!product || IsLoading(*product)) return;
    // A touch can have both twisted and swiped, and then makes two records. OnTouchUp clears the
    // two flags.
    if (hasTwist) RecordRotate(product, oldrot, product->rotation());
    if (has2swipe)
        if (const ProductItemData* record = Record(*product))
            RecordHighChange(product, oldhigh, record->High);
}

bool ProductsController::OutOfRange(int& lineIndex) const {
    lineIndex = -1;
    const engine::Transform* product = currentProduct.get();
    if (!product) return false;
    // The room is the area on the inner side of all wall lines, so one corner beyond one line is
    // enough. The index is that of the first line found, and stays -1 when the product is inside
    // or nothing is selected.
    for (const engine::Vector3& corner : product_points) {
        const engine::Vector3 world = product->TransformPoint(corner);
        for (std::size_t i = 0; i < wall_Lines.size(); ++i) {
            if (wall_Lines[i].Inside(world)) continue;
            lineIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool ProductsController::OutOfHeight(int& upOrDown) const {
    upOrDown = -1;
    const engine::Transform* product = currentProduct.get();
    const SceneDataController* scene = SceneDataController::Instance();
    if (!product || !scene) return false;
    const float floorY = RoomFloor::Y();
    for (const engine::Vector3& corner : product_points) {
        const float y = product->TransformPoint(corner).y;
        // The result is 1 above the ceiling, 0 below the floor and -1 in between. The room height
        // is added to the floor's y because the corners are in world space.
        if (y > scene->high + floorY) {
            upOrDown = 1;
            return true;
        }
        if (y < floorY) {
            upOrDown = 0;
            return true;
        }
    }
    return false;
}

// Moves a floor or ceiling product by one swipe event. A free product that crosses a wall line is
// turned and set against that wall; a snapped one slides along it until the swipe leads away. The
// place before the step is kept, so that a step through a wall or out of the room can be undone.
void ProductsController::GroundProductsMoveFunction(engine::Vector2 swipe, engine::Vector3 forward,
                                                    engine::Vector3 right) {
    engine::Transform* product = currentProduct.get();
    if (!product) return;
    old_Position = product->position();
    old_Rotatin = product->rotation();
    // At scene scale 1 and speed 1, a swipe of 100 pixels moves the product 0.3 units.
    engine::Vector3 d = (right * swipe.x + forward * swipe.y) * (RoomFloor::SceneScale() * 0.003f * speed);
    // The wall the product is snapped to, or null while it is free.
    const auto snapLine = [this]() -> const Wall_Line* {
        return adsorb && line_index >= 0 && static_cast<std::size_t>(line_index) < wall_Lines.size()
                   ? &wall_Lines[static_cast<std::size_t>(line_index)]
                   : nullptr;
    };
    // Later range tests write their index here, so that line_index keeps naming the wall the
    // product is snapped to.
    int outside = -1;
    if (use_Adsorb) {
        if (const Wall_Line* line = snapLine()) {
            // Set when a snap left a corner outside another wall: the product first goes back to
            // oop, its last free position.
            if (firstComein) {
                product->SetPosition(oop);
                firstComein = false;
            }
            // Normal points into the room. A swipe must lead more than about 6 degrees away from
            // the wall, a sine of 0.1, before it can free the product, so a slightly slanted swipe
            // still slides.
            if (engine::Vector3::Dot(d.normalized(), line->Normal) < 0.1f) {
                // Along or into the wall: slide along it.
                d = engine::Vector3::Project(d, line->anotherPointer - line->anyPointer);
            } else if (!OutOfRange(outside)) {
                // Freed only when all corners are inside; otherwise the next event would snap it
                // straight back.
                adsorb = false;
                firstComein = true;
            }
        } else if (OutOfRange(line_index)) {
            adsorb = true;
            const Wall_Line& wall = wall_Lines[static_cast<std::size_t>(line_index)];
            // Forward points into the wall, so the product stands with its back to it.
            product->SetRotation(engine::Quaternion::LookRotation(-wall.Normal));
            const engine::Vector3 p = product->position();
            engine::Vector3 foot = p;
            // Finds the foot of the perpendicular from the product to the wall line. Lines without
            // a slope or with slope 0 are handled apart, because the general formula divides by
            // the slope. For slope 1, b = 0 and a product at x = 2, z = 0 it gives x = 1, z = 1.
            if (!wall.Has_Slope) {
                foot.x = wall.b;
            } else if (wall.slope == 0) {
                foot.z = wall.b;
            } else {
                foot.x = (wall.b - p.z - p.x / wall.slope) / (-1 / wall.slope - wall.slope);
                foot.z = wall.slope * foot.x + wall.b;
            }
            // Read at the snap: the product may have been stretched since it was selected.
            if (const ProductItemData* record = Record(*product))
                product_BackToCenterSize = BackToCenterSize(currentProduct_Size.y, *record);
            product->SetPosition(foot + wall.Normal * product_BackToCenterSize);
            // Near a room corner the snapped product can stick out through the next wall, so
            // position and rotation are put back. It stays attached, and the next event starts
            // from oop.
            if (OutOfRange(outside)) {
                product->SetPosition(old_Position);
                product->SetRotation(old_Rotatin);
                firstComein = true;
            } else {
                firstComein = false;
            }
            return;
        } else {
            // Still inside all walls, so this becomes the place to return to.
            oop = product->position();
        }
    }
    product->SetPosition(product->position() + d);
    const engine::Vector3 step = product->position() - old_Position;
    engine::RaycastHit hit;
    // The ray covers the path of this step, so a fast swipe that would jump across a wall is
    // caught although both ends may be clear of it. A zero step has no direction to cast along.
    if (step != engine::Vector3::zero() &&
        engine::Physics::Raycast(engine::Ray(old_Position, step), hit, step.magnitude(), wallLayer))
        product->SetPosition(old_Position);
    // Sliding along one wall can push a corner through the next; that step is undone and the
    // product stops there.
    if (const Wall_Line* line = snapLine();
        line && engine::Vector3::Dot(d.normalized(), line->Normal) < 0.1f && OutOfRange(outside))
        product->SetPosition(old_Position);
    FollowGizmos();
}

// Moves a wall product within its wall and holds it at room corners. While it is held, swipes move
// the guide object instead, and the product rejoins the guide once that is clear of every corner.
void ProductsController::WallProductsMoveFunction(engine::Vector2 swipe, engine::Vector3 sideways,
                                                  engine::Vector3 up) {
    engine::Transform* product = currentProduct.get();
    if (!product) return;
    // Made once and reused as the guide for later corners.
    if (!gg) gg = engine::SceneObject::Create("gg");
    const engine::Vector3 start = product->position();
    // The guide moves along the product's own sideways axis, whichever way its wall faces.
    const engine::Vector3 d = (sideways * -swipe.x + up * swipe.y) * (RoomFloor::SceneScale() * 0.003f);
    // Moved first and checked afterwards; the tests below put it back to start where needed.
    product->SetPosition(start + d);
    const ProductItemData* record = Record(*product);
    const SceneDataController* scene = SceneDataController::Instance();
    if (!use_Adsorb || !record || !scene) return;
    // Half the scaled length with a margin of a fifth: 1000 mm at 100 percent and scene scale 1
    // gives 0.5 * 1.2 = 0.6.
    const float r = record->Size.x / 2000 * RoomFloor::SceneScale() * static_cast<float>(record->Scale) /
                    100 * static_cast<float>(record->Length) / 100 * 1.2f;
    // Returns a pointer into the scene's own corner list, valid as long as that list is unchanged.
    const auto cornerNear = [&](engine::Vector3 at) -> const engine::Vector3* {
        for (const engine::Vector3& corner : scene->pointers)
            if (HorizontalDistance(corner, at) <= r) return &corner;
        return nullptr;
    };
    if (adsorb) {
        // The product waits at the corner while the swipe steps add up in the guide's position.
        product->SetPosition(start);
        if (wallproduct_gameobject) {
            engine::Transform* guide = wallproduct_gameobject->transform();
            guide->SetPosition(guide->position() + d);
            engine::RaycastHit hit;
            // Puts the guide back on the wall seen behind it, so that it can pass round the corner
            // onto the next wall.
            if (WallBehind(guide->position(), wallLayer, hit)) guide->SetPosition(hit.point);
            if (!cornerNear(guide->position())) {
                product->SetPosition(guide->position());
                adsorb = false;
                wallproduct_gameobject = nullptr;
            }
        }
    } else if (const engine::Vector3* corner = cornerNear(product->position())) {
        // The offset to the corner without height, so the product shifts sideways and keeps its y.
        engine::Vector3 o = *corner - product->position();
        o.y = 0;
        // Half the scaled length from the corner, on the line from the corner to where it was.
        product->SetPosition(product->position() + o - o.normalized() * (r / 1.2f));
        adsorb = true;
        wallproduct_gameobject = gg;
        // The guide starts where the product is held, so the user must swipe out of the margin to
        // free it.
        gg->transform()->SetPosition(product->position());
    }
    int upOrDown = -1;
    // Only a swipe that leads further out is undone; a product already past floor or ceiling can
    // still be brought back.
    if (OutOfHeight(upOrDown) && ((upOrDown == 1 && swipe.y > 0) || (upOrDown == 0 && swipe.y < 0)))
        product->SetPosition(start);
}

void ProductsController::Button_Cancel() {
    engine::Transform* product = currentProduct.get();
    // Recorded before the selection is cleared, because clearing destroys a product marked
    // badModel.
    if (product && !IsLoading(*product)) RecordCancelSelect(product, true);
    SetCurrentProduct(nullptr);
    SetShown(panal_ProductIntroduce, false);
}

bool ProductsController::IsPlaced(const engine::Transform* product) const {
    return product &&
           std::any_of(products.begin(), products.end(),
                       [product](const engine::Ref<engine::Transform>& p) { return p.get() == product; });
}

void ProductsController::Button_Introduction() {
    engine::Transform* product = currentProduct.get();
    ProductsInfo* info = product ? product->GetComponent<ProductsInfo>() : nullptr;
    if (!info || !info->productItemData || !panal_ProductIntroduce) return;
    engine::Transform* card = panal_ProductIntroduce->transform();
    // The groups are found by child index: the second child of the card is the content, whose
    // third and fourth children hold the brand and the texts. Reordering the template's children
    // breaks this.
    engine::Transform* content = card->GetChild(1);
    engine::Transform* brand = content ? content->GetChild(2) : nullptr;
    engine::Transform* texts = content ? content->GetChild(3) : nullptr;
    if (!brand || !texts) {
        engine::Debug::LogError(
            "ProductsController: the product card lacks its picture, brand or text group");
        return;
    }
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(false);
    if (rememberFirstProduct) rememberFirstProduct(product);
    card->localPosition = engine::Vector3::zero();
    panal_ProductIntroduce->SetActive(true);

    introduced = info;
    // The one card serves all products, so its widgets are handed to the selected product's info,
    // which GetInfo is then called on. Parts the card lacks become null.
    info->image_Product = CardPart<engine::Image>(*content, "Image_product");
    info->image_Logo = CardPart<engine::Image>(*brand, "Image_logo");
    info->image_Feimaipin = CardPart<engine::Image>(*brand, "Image_feimaipin");
    info->name = CardPart<engine::Text>(*texts, "Text_name");
    info->productNum = CardPart<engine::Text>(*texts, "Text_num");
    info->productPrice = CardPart<engine::Text>(*texts, "Text_price");
    info->productSize = CardPart<engine::Text>(*texts, "Text_size");
    info->howLong = CardPart<engine::Text>(*texts, "Text_howlong");
    // Clears what the previously shown product left in the card.
    for (engine::Text* text : {info->name.get(), info->productNum.get(), info->productPrice.get(),
                               info->productSize.get(), info->howLong.get()})
        if (text) text->text.clear();
    const ProductItemData& record = *info->productItemData;
    if (info->image_Product) {
        info->image_Product->sprite = defult_Sprite;
        if (engine::Transform* badge = info->image_Product->transform()->GetChild(0))
            if (auto* spu = badge->gameObject()->GetComponent<engine::Image>())
                spu->SetEnabled(record.type == "spu");
    }
    if (info->image_Logo) info->image_Logo->sprite = nullptr;
    // Called after the widgets are assigned and emptied, so that nothing it fills in is wiped
    // again.
    info->GetInfo();

    engine::Transform* panel = texts->Find("Panel");
    auto* scroll = panal_ProductIntroduce->GetComponentInChildren<IntroduceScroll>(true);
    const bool related = record.classify == "1";
    if (panel) panel->gameObject()->SetActive(related);
    if (related) {
        // Without a callback the strip is empty, and the tests below then leave the card without
        // one.
        const RelatedStrip strip = RecommendOnButtonClick ? RecommendOnButtonClick() : RelatedStrip{};
        relatedGoods = strip.strip;
        if (scroll) {
            scroll->followtrans = strip.strip ? strip.strip->transform() : nullptr;
            if (strip.scrollUp)
                strip.scrollUp->onClick.Add([scroll = engine::Ref<IntroduceScroll>(scroll)] {
                    if (scroll) scroll->PlayAnim1();
                });
        }
    }
    if (scroll) scroll->SetEnabled(related);
    // Comes last, because the product is needed up to here and clearing the selection may destroy
    // it.
    SetCurrentProduct(nullptr);
}

void ProductsController::UseCopyAR(bool ar) {
    copyAR = ar;
    // Before Start only the choice is stored, and Start binds it.
    if (started) BindCopy();
}

void ProductsController::BindCopy() {
    if (!button_Copy) return;
    // The old listener goes first, otherwise one press would make two copies.
    if (copyListener) button_Copy->onClick.Remove(*copyListener);
    const engine::Ref<ProductsController> self(this);
    const auto handler = copyAR ? &ProductsController::Button_CopyAR : &ProductsController::Button_Copy;
    copyListener = button_Copy->onClick.Add([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

void ProductsController::Button_Copy() {
    CopySelection(false);
}

void ProductsController::Button_CopyAR() {
    CopySelection(true);
}

void ProductsController::CopySelection(bool aside) {
    engine::Transform* source = currentProduct.get();
    const ProductItemData* record = source ? Record(*source) : nullptr;
    if (!record) return;
    // Its units are still being built and the assembly queue is not ours to add to.
    if (IsLoading(*source)) {
        engine::Debug::Log("copy: the product " + std::to_string(record->uid) +
                           " is still loading; it can be copied once it is shown");
        return;
    }
    engine::SceneObject* object = engine::Instantiate(*source->gameObject(), source->parent());
    if (!object) {
        engine::Debug::LogError("copy: the product " + std::to_string(record->uid) + " could not be copied");
        return;
    }
    // Not tested for null, because the source had a record and therefore this component.
    auto* info = object->GetComponent<ProductsInfo>();
    // Must come before the name and the edit record are made, as both need the copy's own uid.
    StartAfresh(*info, *record);
    object->name = std::to_string(info->productItemData->uid);
    engine::Transform* copy = object->transform();
    // The copy is either put 0.5 units away in a random direction or left exactly where the source
    // stands.
    const std::optional<engine::Vector2> offset = aside ? std::optional(GetCirclePoint(0.5f)) : std::nullopt;
    SetCurrentProduct(nullptr);
    // Only x and z are shifted, so the copy keeps the source's height.
    if (offset) copy->SetPosition(source->position() + engine::Vector3(offset->x, 0, offset->y));
    SetCurrentProduct(copy);
    products.emplace_back(copy);
    RecordCopy(copy);
}

void ProductsController::Button_Delete() {
    engine::Transform* product = currentProduct.get();
    if (!product) return;
    // A product still loading has its load stopped and leaves no edit record; a loaded one is
    // recorded.
    if (IsLoading(*product))
        CancelLoad(*product);
    else
        RecordDelete(product);
    RemoveProduct(product);
    // Hidden and not destroyed, since the edit record was given this object. Clearing the
    // selection next still destroys it if it is marked badModel.
    product->gameObject()->SetActive(false);
    SetCurrentProduct(nullptr);
}

void ProductsController::ShowPropertyController() {
    if (engine::Transform* product = currentProduct.get()) PropertyController::ShowFor(*product);
}

void ProductsController::ClearAllProducts() {
    SetCurrentProduct(nullptr);
    std::vector<engine::Ref<engine::Transform>> loaded;
    // Products still loading are left out of the record but are cancelled and hidden below like
    // the others.
    for (const engine::Ref<engine::Transform>& product : products)
        if (product && !IsLoading(*product)) loaded.push_back(product);
    RecordDeleteAll(std::move(loaded));
    for (const engine::Ref<engine::Transform>& product : products) {
        if (!product) continue;
        CancelLoad(*product);
        product->gameObject()->SetActive(false);
    }
    products.clear();
}

void ProductsController::CancelLoad(engine::Transform& product) {
    auto* info = product.GetComponent<ProductsInfo>();
    if (!info || !info->productItemData) return;
    const std::int64_t uid = info->productItemData->uid;
    if (stopObjfile) {
        // An exception is logged and goes no further, so ClearAllProducts still reaches the
        // remaining products.
        try {
            stopObjfile(uid);
        } catch (const std::exception& e) {
            engine::Debug::LogError("cancelling the load of product " + std::to_string(uid) +
                                    " failed: " + e.what());
        }
    }
    // The timer and the overtime flag matter only while a product is loading; for a loaded one the
    // cancel call above is all.
    if (!IsLoading(product)) return;
    info->StopTimer();
    // As after an overtime: a description that still comes is ignored, so nothing hidden is queued.
    info->isovertime = true;
}

// The 1 is added after the conversion to double, because in a 32-bit type the largest value plus 1
// would wrap to 0.
double ProductsController::NextRandom() {
    // 32 random bits over 2^32: uniform in [0, 1), never 1.
    return static_cast<double>(random() - std::mt19937::min()) /
           (static_cast<double>(std::mt19937::max() - std::mt19937::min()) + 1);
}

// For 2 to 6, a random number of 0.25 gives 3.
double ProductsController::GetRandomValue(double min, double max) {
    return min + (max - min) * NextRandom();
}

// The point lies on the circle and not inside it, so a copy is always the full radius away: a
// random number of 0.25 gives a quarter turn, about (0, radius).
engine::Vector2 ProductsController::GetCirclePoint(float radius) {
    const auto angle = static_cast<float>(NextRandom() * 6.2831855f);
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

} // namespace app
