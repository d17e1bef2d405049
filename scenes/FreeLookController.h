#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/gestures/Joystick.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <vector>

namespace app {

// Free look of the editor scene: the photo background goes, the room surfaces turn visible, and a
// free camera walks through the room around a pivot ("player"): the joystick moves the pivot, one
// finger orbits, a pinch changes the field of view, two fingers lift or lower the view. The free
// camera draws into the photo view's texture and is the scene's main camera while its ordinary
// camera is hidden.
//
// The object is active when the scene loads and hides itself at start; BeginFreeLook expects the
// caller to have shown it again. While on, the component is enabled exactly when no product is
// selected, so a selection's own gestures take over.
class FreeLookController : public engine::Component {
  public:
    static constexpr const char* kFreeLookMaterial = "Materials/FreeLookMat";
    static constexpr const char* kRoomMaterial = "Materials/FX_Matte Shadow";
    static constexpr const char* kJoystickPressed = "Sprites/2.12/joystickpress";
    static constexpr const char* kJoystickDefault = "Sprites/2.12/joystickdefult";
    static constexpr float kResetFieldOfView = 80;

    static FreeLookController* Instance() { return s_instance.get(); }

    // Scene-set: the joystick, the free camera, the photo background's canvas and picture, the
    // orbit speed (degrees per pixel of swipe).
    engine::Ref<engine::gestures::Joystick> joystick;
    engine::Ref<engine::Camera> freeCamera;
    engine::Ref<engine::SceneObject> canvas_back;
    engine::Ref<engine::SceneObject> image_back;
    float rotateSpeed = 0.2f;
    // Per unit of joystick axis and per pixel of lift; multiplied once by the scene scale at start.
    float movespeed = 0.1f;
    float upspeed = 0.1f;
    // The pivot's height range, from the floor to the ceiling.
    float upMax = 0;
    float downMax = 0;
    // The floor corners' mean, where the pivot starts.
    engine::Vector3 center;
    engine::Vector3 defult_camare_position;
    // The wall between floor corners 1 and 2: its centre and its normal.
    engine::Vector3 wallCenter;
    engine::Vector3 wallnormal;
    // Taken at start.
    engine::Ref<engine::Camera> mainCamera;
    // The editor menu (ProductsController::panel_Menu), taken at start; its buttons are found by name.
    engine::Ref<engine::SceneObject> buttonsController;
    // The floating button group that started free look.
    engine::Ref<engine::SceneObject> m_susToggle;
    // The room surfaces' renderers, appended by the editor scene as it builds them.
    std::vector<engine::Ref<engine::MeshRenderer>> walls;
    engine::Ref<engine::SceneObject> playerObject;
    bool isFreeLook = false;
    // A two-finger touch is in progress.
    bool b = false;

    // Turns free look on. susToggle is the floating button group's object with its children
    // "freebutton", "rendersetting", "normalbutton" and "totalToggle"; none leaves a group alone.
    void BeginFreeLook(engine::SceneObject* susToggle);
    void ReturnToNormal();
    // The pivot and the camera back at their start pose, the field of view at 80.
    void ResetFreeLook();
    static engine::Vector3 CalculateCenter(const std::vector<engine::Vector3>& points);

    void Move(engine::Vector2 axis);
    void JoystickPointerDown();
    void JoystickPointerUp();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using Gesture = engine::gestures::Gesture;
    using GestureEvent = engine::Event<const Gesture&>;
    struct Subscription {
        GestureEvent* event;
        GestureEvent::Id id;
    };

    // Reads the room; false (logged) when it has fewer than three floor corners.
    bool ReadRoom();
    void OnSelection(engine::Transform* product);
    void SubscribeGestures();
    void UnsubscribeGestures();
    void SubscribeSwipe();
    void UnsubscribeSwipe();
    void OnTwoFingerTouchStart(const Gesture& gesture);
    void OnPinch(const Gesture& gesture);
    void OnTouchUp(const Gesture& gesture);
    void OnSwipe(const Gesture& gesture);
    void OnTwoFingerSwipe(const Gesture& gesture);
    void SetWallsMaterial(const char* path);
    // The menu's and the floating group's buttons for free look on or off.
    void ShowButtons(bool freeLook);
    void SetJoystickPicture(const char* path);

    std::vector<Subscription> gestures;
    std::vector<Subscription> swipe;
    bool roomRead = false;

    static inline engine::Ref<FreeLookController> s_instance;
};

} // namespace app
