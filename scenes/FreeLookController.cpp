/*
 * Lets the user look round the room with a free camera that orbits a pivot object. Start reads the
 * floor corners, creates the pivot and deactivates the object; BeginFreeLook swaps cameras,
 * buttons and wall material, and ReturnToNormal swaps them back. In between, the joystick and
 * two-finger swipes move the pivot, one-finger swipes turn the camera round it, and pinches change
 * the field of view. Handlers are attached in OnEnable and dropped in OnDisable, so selecting a
 * product, which disables the component, also silences the gestures.
 */
#include "scenes/FreeLookController.h"

#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "session/SceneDataController.h"

#include <string>
#include <string_view>

namespace app {
namespace {

// The first object of that name below the root, depth first; none without a root.
engine::SceneObject* Descendant(const engine::SceneObject* root, std::string_view name) {
    if (!root) return nullptr;
    const engine::Transform& at = *root->transform();
    for (int i = 0; i < at.childCount(); ++i) {
        engine::SceneObject* child = at.GetChild(i)->gameObject();
        if (child->name == name) return child;
        // A child's whole subtree is searched before its next sibling, so among equal names a deep
        // object in an earlier branch wins over a later direct child.
        if (engine::SceneObject* found = Descendant(child, name)) return found;
    }
    return nullptr;
}

// A name that is not found is passed over silently, so callers may list objects that a given
// layout lacks.
void SetShown(const engine::SceneObject* root, std::string_view name, bool shown) {
    if (engine::SceneObject* found = Descendant(root, name)) found->SetActive(shown);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

void FreeLookController::Awake() {
    s_instance = this;
}

void FreeLookController::OnDestroy() {
    // Leaves s_instance alone when another instance has taken it over since.
    if (s_instance.get() == this) s_instance = nullptr;
}

// Gives the mean of the points, not the centre of the area: (0,0,0), (4,0,0), (4,0,2) and (0,0,2)
// yield (2,0,1). An empty list yields zero instead of a division by 0.
engine::Vector3 FreeLookController::CalculateCenter(const std::vector<engine::Vector3>& points) {
    engine::Vector3 sum = engine::Vector3::zero();
    for (const engine::Vector3& point : points)
        sum += point;
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// Derives the limits and start positions from the floor corners and returns false without touching
// them when there are fewer than three. It must run just once, because the speeds are multiplied
// in place: a second run at scale 2 would make them four times their original value.
bool FreeLookController::ReadRoom() {
    const SceneDataController* scene = SceneDataController::Instance();
    const std::vector<engine::Vector3> corners = scene ? scene->pointers : std::vector<engine::Vector3>{};
    if (corners.size() < 3) {
        engine::Debug::LogError("FreeLookController: the room has " + std::to_string(corners.size()) +
                                " floor corners, at least 3 are needed: no free look");
        return false;
    }
    const float scale = scene->scale;
    const engine::Vector3 height{0, scene->high, 0};
    movespeed *= scale;
    upspeed *= scale;
    downMax = corners[0].y;
    upMax = corners[0].y + scene->high;
    center = CalculateCenter(corners);
    // With a room height of 3 the camera starts 4.5 above the first corner, higher than the walls,
    // and is then turned towards center.
    defult_camare_position = corners[0] + height * 1.5f;
    wallCenter = CalculateCenter({corners[1], corners[2], corners[2] + height, corners[1] + height});
    wallnormal = engine::Vector3::Cross(engine::Vector3::up(), corners[2] - corners[1]).normalized();
    return true;
}

void FreeLookController::Start() {
    if (ProductsController* products = ProductsController::Instance()) {
        // This handler is not tied to OnEnable and OnDisable: it has to hear of a cleared
        // selection while the component is disabled, or nothing would enable it again.
        products->callback_currentProduct.Add(
            [self = engine::Ref<FreeLookController>(this)](engine::Transform* p) {
                if (self) self->OnSelection(p);
            });
        buttonsController = products->panel_Menu;
    }
    roomRead = ReadRoom();
    if (roomRead) {
        playerObject = engine::SceneObject::Create("player");
        playerObject->transform()->SetPosition(center);
    }
    mainCamera = engine::Camera::main();
    // Comes last, after the set-up above; the object then stays inactive until free look is
    // wanted.
    gameObject()->SetActive(false);
}

// A null product means that nothing is selected. Free look then gets the gestures and the
// joystick; with a product selected both are taken away.
void FreeLookController::OnSelection(engine::Transform* product) {
    const bool free = product == nullptr;
    SetEnabled(free);
    if (joystick && joystick->visible() != free) joystick->SetVisible(free);
}

void FreeLookController::BeginFreeLook(engine::SceneObject* susToggle) {
    // All four are needed below. If one is missing, the object is deactivated before any camera,
    // button or wall has been changed.
    if (!roomRead || !playerObject || !freeCamera || !mainCamera) {
        engine::Debug::LogError(
            "FreeLookController: no room, free camera or main camera: free look stays off");
        gameObject()->SetActive(false);
        return;
    }
    isFreeLook = true;
    if (joystick) joystick->gameObject()->SetActive(true);
    m_susToggle = susToggle;
    // Needs m_susToggle from the line above, since the toggle's buttons are searched below it.
    ShowButtons(true);
    if (engine::SceneObject* reset = Descendant(buttonsController.get(), "Button_resetFreeLook"))
        if (auto* button = reset->GetComponent<engine::Button>()) {
            // Cleared first, so that entering free look repeatedly does not stack up reset
            // handlers. This also drops handlers added elsewhere.
            button->onClick.Clear();
            button->onClick.Add([self = engine::Ref<FreeLookController>(this)] {
                if (self) self->ResetFreeLook();
            });
        }

    engine::Transform& player = *playerObject->transform();
    engine::Transform& camera = *freeCamera->transform();
    // The pivot goes first: from the second entry on the camera is already its child and would be
    // dragged along if it were placed before. As a child it follows each later move of the pivot.
    player.SetPosition(center);
    camera.SetPosition(defult_camare_position);
    camera.SetParent(&player, true);
    camera.LookAt(player);

    // The photo view shows the main camera's texture: the free camera draws into it instead.
    freeCamera->targetTexture = mainCamera->targetTexture;
    freeCamera->gameObject()->SetActive(true);
    // Only the camera goes: its object also carries the scene's set-up and the draft's saving.
    mainCamera->SetEnabled(false);
    SetShown(canvas_back, false);
    SetShown(image_back, false);
    SetWallsMaterial(kFreeLookMaterial);
}

// Mirrors BeginFreeLook. The object is deactivated last, which also drops the gesture and joystick
// handlers through OnDisable.
void FreeLookController::ReturnToNormal() {
    isFreeLook = false;
    if (joystick) joystick->gameObject()->SetActive(false);
    ShowButtons(false);
    if (freeCamera) freeCamera->gameObject()->SetActive(false);
    if (mainCamera) mainCamera->SetEnabled(true);
    SetShown(canvas_back, true);
    SetShown(image_back, true);
    SetWallsMaterial(kRoomMaterial);
    gameObject()->SetActive(false);
}

// Swaps the two button sets: quit and save are hidden during free look, the reset key and
// "normalbutton" are shown, and leaving reverses this. Both directions switch "totalToggle" off.
void FreeLookController::ShowButtons(bool freeLook) {
    if (const engine::SceneObject* group = m_susToggle.get()) {
        SetShown(group, "freebutton", !freeLook);
        SetShown(group, "rendersetting", !freeLook);
        SetShown(group, "normalbutton", freeLook);
        if (engine::SceneObject* total = Descendant(group, "totalToggle"))
            if (auto* toggle = total->GetComponent<engine::Toggle>()) toggle->SetIsOn(false);
    }
    const engine::SceneObject* menu = buttonsController.get();
    for (const char* name : {"button_Quit", "button_Four_SaveAndQuit", "button_Three_SaveAndQuit"})
        SetShown(menu, name, !freeLook);
    SetShown(menu, "Button_resetFreeLook", freeLook);
}

void FreeLookController::SetWallsMaterial(const char* path) {
    // When the material cannot be loaded, the walls keep the one they have.
    const std::shared_ptr<engine::Material> material = engine::Resources::LoadMaterial(path);
    if (!material) {
        engine::Debug::LogError(std::string("FreeLookController: the material \"") + path + "\" is missing");
        return;
    }
    for (const engine::Ref<engine::MeshRenderer>& wall : walls)
        if (wall) wall->SetSharedMaterial(material);
}

void FreeLookController::ResetFreeLook() {
    if (!playerObject || !freeCamera) return;
    // The pivot is moved before the camera, because the camera is its child and would be shifted
    // with it afterwards.
    playerObject->transform()->SetPosition(center);
    freeCamera->transform()->SetPosition(defult_camare_position);
    freeCamera->fieldOfView = kResetFieldOfView;
    freeCamera->transform()->LookAt(*playerObject->transform());
}

void FreeLookController::OnEnable() {
    engine::gestures::GestureRecogniser::Current().SetOverGuiDetection(true);
    if (joystick) {
        const engine::Ref<FreeLookController> self(this);
        joystick->move.Add([self](engine::Vector2 axis) {
            if (self) self->Move(axis);
        });
        joystick->touchStart.Add([self] {
            if (self) self->JoystickPointerDown();
        });
        joystick->touchUp.Add([self] {
            if (self) self->JoystickPointerUp();
        });
    }
    SubscribeGestures();
}

void FreeLookController::OnDisable() {
    engine::gestures::GestureRecogniser::Current().SetOverGuiDetection(false);
    if (joystick) {
        // Clears the joystick's events completely, since OnEnable keeps no ids for its handlers;
        // handlers added elsewhere go too.
        joystick->move.Clear();
        joystick->touchStart.Clear();
        joystick->touchUp.Clear();
    }
    UnsubscribeGestures();
}

void FreeLookController::SubscribeGestures() {
    // Makes a repeated call harmless: OnEnable and JoystickPointerUp both come here, and without
    // the removal a gesture could be handled twice.
    UnsubscribeGestures();
    engine::gestures::GestureRecogniser& recogniser = engine::gestures::GestureRecogniser::Current();
    const auto add = [this](GestureEvent& event, void (FreeLookController::*handler)(const Gesture&)) {
        const engine::Ref<FreeLookController> self(this);
        // The event is stored beside the id, so that UnsubscribeGestures can undo subscriptions to
        // different events in one loop.
        gestures.push_back({&event, event.Add([self, handler](const Gesture& gesture) {
                                if (self) (self.get()->*handler)(gesture);
                            })});
    };
    add(recogniser.twoFingerTouchStart, &FreeLookController::OnTwoFingerTouchStart);
    add(recogniser.pinch, &FreeLookController::OnPinch);
    add(recogniser.touchUp, &FreeLookController::OnTouchUp);
    add(recogniser.twoFingerSwipe, &FreeLookController::OnTwoFingerSwipe);
    SubscribeSwipe();
}

void FreeLookController::UnsubscribeGestures() {
    for (const Subscription& subscription : gestures)
        subscription.event->Remove(subscription.id);
    gestures.clear();
    UnsubscribeSwipe();
}

// The one-finger swipe has a list of its own because a two-finger touch suspends it alone, while
// the other gestures stay attached.
void FreeLookController::SubscribeSwipe() {
    UnsubscribeSwipe();
    GestureEvent& event = engine::gestures::GestureRecogniser::Current().swipe;
    swipe.push_back(
        {&event, event.Add([self = engine::Ref<FreeLookController>(this)](const Gesture& gesture) {
             if (self) self->OnSwipe(gesture);
         })});
}

void FreeLookController::UnsubscribeSwipe() {
    for (const Subscription& subscription : swipe)
        subscription.event->Remove(subscription.id);
    swipe.clear();
}

void FreeLookController::Move(engine::Vector2 axis) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !playerObject) return;
    engine::Vector3 forward = camera->transform()->forward();
    // Dropping the height and normalising again keeps the pivot level and its speed independent of
    // the camera's tilt: a forward of (0, -0.8, 0.6) becomes (0, 0, 1).
    forward.y = 0;
    forward = forward.normalized();
    const engine::Vector3 right = camera->transform()->right();
    engine::Transform& player = *playerObject->transform();
    player.SetPosition(player.position() + forward * axis.y * movespeed + right * axis.x * movespeed);
}

// While the stick is held the gestures are off, so that the finger steering it does not turn the
// camera as well. JoystickPointerUp attaches them again.
void FreeLookController::JoystickPointerDown() {
    UnsubscribeGestures();
    SetJoystickPicture(kJoystickPressed);
}

void FreeLookController::JoystickPointerUp() {
    SubscribeGestures();
    SetJoystickPicture(kJoystickDefault);
}

void FreeLookController::SetJoystickPicture(const char* path) {
    engine::Image* picture = joystick ? joystick->GetComponent<engine::Image>() : nullptr;
    if (!picture) return;
    if (auto sprite = engine::Resources::LoadSprite(path))
        picture->sprite = std::move(sprite);
    else
        engine::Debug::LogError(std::string("FreeLookController: the picture \"") + path + "\" is missing");
}

void FreeLookController::OnSwipe(const Gesture& gesture) {
    if (!freeCamera || !playerObject) return;
    engine::Transform& camera = *freeCamera->transform();
    const engine::Transform& player = *playerObject->transform();
    const engine::Vector3 position = camera.position();
    const engine::Quaternion rotation = camera.rotation();
    const float sideways = rotateSpeed * gesture.swipeVector.x;
    // Turns about the pivot's up axis first, then about the camera's right axis as it stands after
    // that turn.
    camera.RotateAround(player.position(), player.up(), sideways);
    camera.RotateAround(player.position(), camera.right(), -(rotateSpeed * gesture.swipeVector.y));
    const float pitch = camera.eulerAngles().x;
    // Keeps the tilt between 5 and 80 degrees. A swipe from 78 to 82 is undone, position and
    // rotation both, since RotateAround changes the two; then only the sideways part is applied,
    // so the view still turns at the limit.
    if (pitch > 80 || pitch < 5) {
        camera.SetPosition(position);
        camera.SetRotation(rotation);
        camera.RotateAround(player.position(), player.up(), sideways);
    }
}

void FreeLookController::OnPinch(const Gesture& gesture) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float before = camera->fieldOfView;
    camera->fieldOfView = before - engine::Time::deltaTime() * gesture.deltaPinch;
    // A step that leaves the range of 20 to 100 is dropped, not cut to the limit: from 22, a step
    // to 19 leaves the field of view at 22.
    if (camera->fieldOfView > 100 || camera->fieldOfView < 20) camera->fieldOfView = before;
}

void FreeLookController::OnTwoFingerSwipe(const Gesture& gesture) {
    if (!playerObject) return;
    engine::Transform& player = *playerObject->transform();
    const float dy = gesture.deltaPosition.y;
    const float height = player.position().y;
    // The height is tested before the step, so one step may end beyond a limit; from there only
    // the way back is open.
    if ((height >= upMax && dy > 0) || (height <= downMax && dy < 0)) return;
    player.SetPosition(player.position() + engine::Vector3(0, dy * upspeed, 0));
}

// Suspends the one-finger swipe so that two fingers do not also orbit the camera. The flag b tells
// OnTouchUp that it has to be restored.
void FreeLookController::OnTwoFingerTouchStart(const Gesture&) {
    UnsubscribeSwipe();
    b = true;
}

void FreeLookController::OnTouchUp(const Gesture&) {
    const ProductsController* products = ProductsController::Instance();
    // With a product selected the swipe stays off; it returns through OnEnable once the selection
    // is cleared.
    if (b && !(products && products->CurrentProduct())) SubscribeSwipe();
    b = false;
}

} // namespace app
