/*
 * Drives the editor's free look on a made-up room and checks its start pose, its limits, what it
 * switches on screen and when it gives up the gestures. Open stores the room and then loads the
 * editor scene, AddButtons follows where a test looks at the buttons, and Begin turns free look on
 * last. From there the tests raise gesture and joystick events by hand and read back the pivot and
 * the free camera. The camera hangs on the pivot, so whatever moves the pivot moves the view as
 * well.
 */
#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "models/ModelPool.h"
#include "scenes/FreeLookController.h"
#include "scenes/InitScene.h"
#include "scenes/SceneBuildList.h"
#include "session/SceneDataController.h"
#include "shell/ShellTemplates.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using app::FreeLookController;
using app::SceneDataController;
using engine::Vector3;

namespace {

// Compares axis by axis, so a failure tells which coordinate is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Pictures compare by their pixels: each load makes a new texture.
bool SamePicture(const std::shared_ptr<const engine::Sprite>& a,
                 const std::shared_ptr<const engine::Sprite>& b) {
    // A missing sprite or texture counts as different, even when both are missing, so two failed
    // loads cannot pass as a match.
    if (!a || !b || !a->texture || !b->texture) return false;
    const auto pa = a->texture->pixels(), pb = b->texture->pixels();
    // With both ends given, buffers of different length compare as unequal instead of being read
    // past the end.
    return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
}

// Returns the new child rather than the parent, so that a component can be added to it in the same
// expression.
engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* child = engine::SceneObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

// The editor scene on a 4 m x 3 m room, 2.8 m high, at a scene scale; free look not yet on.
class FreeLookTest : public testing::Test {
  protected:
    // The corners are given in metres and scaled here: at scale 2 the corner {4, 0, 3} is stored
    // as {8, 0, 6} and the height as 5.6. The room has to be stored before the scene loads,
    // because the controller takes its centre, start pose and ranges from it. A further call loads
    // the scene anew and replaces the pointers kept below.
    void Open(float scale, std::vector<Vector3> corners = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}}) {
        SceneDataController* scene = SceneDataController::Instance();
        for (Vector3& corner : corners)
            corner = corner * scale;
        scene->pointers = std::move(corners);
        scene->high = 2.8f * scale;
        scene->scale = scale;
        // A 4 x 3 pixel texture stands in for a 1600 x 1200 picture, with the same proportions.
        scene->background = std::make_shared<const engine::Sprite>(
            engine::Sprite{std::make_shared<engine::Texture2D>(4, 3), {0, 0, 1600, 1200}});
        app::RegisterShellTemplates();
        app::RegisterEditingTemplates();
        engine::SceneManager::SetBuildList(app::SceneBuildList());
        engine::SceneManager::LoadScene(app::kEditorScene);
        harness.Frame();
        harness.Frame();
        look = FreeLookController::Instance();
        ASSERT_NE(look, nullptr);
        init = engine::Camera::main()->GetComponent<app::InitScene>();
        ASSERT_NE(init, nullptr);
    }

    // The menu's and the floating group's buttons that free look shows and hides.
    void AddButtons() {
        // Needs the controller that Open finds, and has to run before Begin, which passes the
        // group on. Tests that skip it begin with a null group and no menu of their own, and free
        // look still starts.
        menu = engine::SceneObject::Create("panel_Menu");
        for (const char* name :
             {"button_Quit", "button_Four_SaveAndQuit", "button_Three_SaveAndQuit", "Button_resetFreeLook"})
            Child(*menu, name)->AddComponent<engine::Button>();
        look->buttonsController = menu;
        group = engine::SceneObject::Create("SusToggle");
        for (const char* name : {"freebutton", "rendersetting", "normalbutton"})
            Child(*group, name);
        total = Child(*group, "totalToggle")->AddComponent<engine::Toggle>();
        // Starts on, so that finding it off after Begin shows a real change.
        total->SetIsOn(true);
    }

    // The controller's object is inactive after the scene loads, so it is activated before free
    // look is asked for.
    void Begin() {
        look->gameObject()->SetActive(true);
        look->BeginFreeLook(group);
        ASSERT_TRUE(look->isFreeLook);
    }

    static engine::gestures::GestureRecogniser& Gestures() {
        return engine::gestures::GestureRecogniser::Current();
    }
    static engine::gestures::Gesture Swipe(float x, float y) {
        engine::gestures::Gesture gesture;
        gesture.swipeVector = {x, y};
        return gesture;
    }
    // Looked up at each call, since another Open brings a new controller with its own pivot and
    // camera.
    engine::Transform& Player() { return *look->playerObject->transform(); }
    engine::Transform& Camera() { return *look->freeCamera->transform(); }
    bool Shown(const char* name) const { return menu->Find(name)->activeSelf(); }
    bool InGroup(const char* name) const { return group->Find(name)->activeSelf(); }

    test::Harness harness;
    FreeLookController* look = nullptr;
    app::InitScene* init = nullptr;
    engine::SceneObject* menu = nullptr;
    engine::SceneObject* group = nullptr;
    engine::Toggle* total = nullptr;
};

TEST_F(FreeLookTest, RoomCentresStartPoseAndRangesFollowTheScale) {
    // At scale 1 the centre is the mean of the corners, x = (0 + 4 + 4 + 0) / 4 = 2 and z = (0 + 0
    // + 3 + 3) / 4 = 1.5. The start lies over corner 0 at one and a half times the height, 2.8 *
    // 1.5 = 4.2. The wall centre is the middle of the wall from corner 1 to corner 2, at half
    // height, 1.4. Lengths and speeds double with the scale.
    const struct {
        float scale;
        Vector3 center, start, wallCenter;
        float downMax, upMax, speed;
    } cases[] = {
        {1, {2, 0, 1.5f}, {0, 4.2f, 0}, {4, 1.4f, 1.5f}, 0, 2.8f, 0.1f},
        {2, {4, 0, 3}, {0, 8.4f, 0}, {8, 2.8f, 3}, 0, 5.6f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Open(c.scale);
        ExpectNear(look->center, c.center);
        ExpectNear(look->defult_camare_position, c.start);
        ExpectNear(look->wallCenter, c.wallCenter);
        // A direction, so it is the same at both scales; it points from the room's centre at x = 2
        // towards the wall at x = 4.
        ExpectNear(look->wallnormal, {1, 0, 0});
        EXPECT_FLOAT_EQ(look->downMax, c.downMax);
        EXPECT_FLOAT_EQ(look->upMax, c.upMax);
        EXPECT_FLOAT_EQ(look->movespeed, c.speed);
        EXPECT_FLOAT_EQ(look->upspeed, c.speed);
        ExpectNear(Player().position(), c.center);
        // Off until asked for.
        EXPECT_FALSE(look->gameObject()->activeSelf());
        EXPECT_FALSE(look->isFreeLook);
        // Every room surface is handed over: floor, four walls, ceiling.
        EXPECT_EQ(look->walls.size(), 6u);
    }
}

TEST_F(FreeLookTest, FreeCameraTakesOverThePhotoViewAndLeavingRestoresTheRoom) {
    Open(1);
    AddButtons();
    engine::Camera* ordinary = engine::Camera::main();
    // Reads the material afresh at each call, so the same helper shows the surfaces before, during
    // and after free look.
    const auto material = [this](std::size_t i) { return look->walls[i]->sharedMaterial()->name; };
    EXPECT_EQ(material(0), "FX_Matte Shadow");
    Begin();

    // The free camera is the main camera and draws into the texture the photo view shows.
    EXPECT_EQ(engine::Camera::main(), look->freeCamera.get());
    EXPECT_EQ(look->freeCamera->targetTexture, init->renderTexture);
    EXPECT_EQ(init->rawImage->renderTexture, init->renderTexture);
    EXPECT_FALSE(ordinary->enabled());
    EXPECT_TRUE(ordinary->gameObject()->activeSelf()); // the scene's set-up lives on there
    EXPECT_FALSE(look->canvas_back->activeSelf());
    EXPECT_FALSE(look->image_back->activeSelf());
    EXPECT_TRUE(look->joystick->gameObject()->activeSelf());
    // Start pose: above corner 0, a child of the pivot, looking at it.
    ExpectNear(Camera().position(), {0, 4.2f, 0});
    EXPECT_EQ(Camera().parent(), &Player());
    ExpectNear(Camera().forward(), (Player().position() - Camera().position()).normalized());
    for (std::size_t i = 0; i < look->walls.size(); ++i)
        EXPECT_EQ(material(i), "FreeLookMat");
    EXPECT_FALSE(Shown("button_Quit"));
    EXPECT_FALSE(Shown("button_Four_SaveAndQuit"));
    EXPECT_FALSE(Shown("button_Three_SaveAndQuit"));
    EXPECT_TRUE(Shown("Button_resetFreeLook"));
    EXPECT_FALSE(InGroup("freebutton"));
    EXPECT_FALSE(InGroup("rendersetting"));
    EXPECT_TRUE(InGroup("normalbutton"));
    EXPECT_FALSE(total->isOn());

    // The reset button has the reset as its only listener.
    look->freeCamera->fieldOfView = 50;
    // Camera and pivot are both disturbed to give the reset something to undo. Moving the pivot
    // from {2, 0, 1.5} to {1, 1, 1} carries its child along by {-1, 1, -0.5}, so the camera's own
    // position has to come back too.
    Player().SetPosition({1, 1, 1});
    menu->Find("Button_resetFreeLook")->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_FLOAT_EQ(look->freeCamera->fieldOfView, 80);
    ExpectNear(Player().position(), look->center);
    ExpectNear(Camera().position(), look->defult_camare_position);

    // Begin has already switched the toggle off; it is set on again so that leaving has to switch
    // it off itself.
    total->SetIsOn(true);
    look->ReturnToNormal();
    EXPECT_FALSE(look->isFreeLook);
    EXPECT_EQ(engine::Camera::main(), ordinary);
    EXPECT_TRUE(ordinary->enabled());
    EXPECT_FALSE(look->freeCamera->gameObject()->activeSelf());
    EXPECT_TRUE(look->canvas_back->activeSelf());
    EXPECT_TRUE(look->image_back->activeSelf());
    EXPECT_FALSE(look->joystick->gameObject()->activeSelf());
    EXPECT_FALSE(look->gameObject()->activeSelf());
    for (std::size_t i = 0; i < look->walls.size(); ++i)
        EXPECT_EQ(material(i), "FX_Matte Shadow");
    EXPECT_TRUE(Shown("button_Quit"));
    EXPECT_TRUE(Shown("button_Four_SaveAndQuit"));
    EXPECT_TRUE(Shown("button_Three_SaveAndQuit"));
    EXPECT_FALSE(Shown("Button_resetFreeLook"));
    EXPECT_TRUE(InGroup("freebutton"));
    EXPECT_TRUE(InGroup("rendersetting"));
    EXPECT_FALSE(InGroup("normalbutton"));
    EXPECT_FALSE(total->isOn());
}

TEST_F(FreeLookTest, OrbitKeepsThePitchBetweenFiveAndEightyDegrees) {
    Open(1);
    Begin();
    // The camera is 4.2 above the pivot and 2.5 away on the level (the root of 2 * 2 + 1.5 * 1.5),
    // and atan(4.2 / 2.5) is about 59.2.
    const float startPitch = Camera().eulerAngles().x; // about 59.2 degrees down onto the pivot
    const float k = look->rotateSpeed;
    // A swipe lowers the pitch by k * sy, so dividing the wanted change by k aims at 85 or 2
    // degrees whatever the rotate speed is. A pitch step that would end outside the range is
    // dropped whole, not cut to the limit, while the turn from sx still happens. The first case
    // needs k below about 1.08, or its 50 would take 59.2 under 5 degrees.
    const struct {
        const char* name;
        float sx, sy;
        float pitch; // expected afterwards
    } cases[] = {
        {"within", 50, 50, startPitch - k * 50},
        {"up to 85: only the turn", 50, -(85 - startPitch) / k, startPitch},
        {"down to 2: only the turn", -30, (startPitch - 2) / k, startPitch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the reset pose; otherwise the turns would add up and startPitch
        // would no longer hold.
        look->ResetFreeLook();
        const float distance = Vector3::Distance(Camera().position(), Player().position());
        const float yaw = Camera().eulerAngles().y;
        Gestures().swipe.Raise(Swipe(c.sx, c.sy));
        EXPECT_NEAR(Camera().eulerAngles().x, c.pitch, 1e-2);
        // The remainder folds the difference into -180 to 180, so a turn across 360 passes: from
        // 350 to 10 with 20 expected gives -360, which folds to 0.
        EXPECT_NEAR(std::remainder(Camera().eulerAngles().y - yaw - k * c.sx, 360.0f), 0, 1e-2);
        // An unchanged distance, together with a view still aimed at the pivot, shows that the
        // camera circles the pivot instead of turning on the spot.
        EXPECT_NEAR(Vector3::Distance(Camera().position(), Player().position()), distance, 1e-3);
        ExpectNear(Camera().forward(), (Player().position() - Camera().position()).normalized(), 1e-3f);
    }
}

TEST_F(FreeLookTest, PinchAndLiftStayWithinTheirBounds) {
    Open(1);
    Begin();
    engine::Camera& camera = *look->freeCamera;
    const float frame = static_cast<float>(test::Harness::kFrameTime);
    // A pinch changes the field of view by minus its pixels times the frame time, so dividing by
    // the frame time writes the change in degrees: -2 / frame adds 2 and 10 / frame takes 10 away.
    const struct {
        float from, pixels, to;
    } pinches[] = {
        {99, -2 / frame, 99},  // 101: dropped whole
        {99, -1 / frame, 100}, // the bound itself is allowed
        {21, 2 / frame, 21},   // 19: dropped
        {60, 10 / frame, 50},
    };
    for (const auto& p : pinches) {
        SCOPED_TRACE(p.from);
        camera.fieldOfView = p.from;
        engine::gestures::Gesture pinch;
        pinch.deltaPinch = p.pixels;
        Gestures().pinch.Raise(pinch);
        EXPECT_NEAR(camera.fieldOfView, p.to, 1e-3);
    }
    // The last pinch left the field of view at 50, so 80 here comes from the reset.
    look->ResetFreeLook();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 80);

    const auto lift = [](float dy) {
        engine::gestures::Gesture gesture;
        gesture.deltaPosition = {0, dy};
        Gestures().twoFingerSwipe.Raise(gesture);
    };
    const float floor = look->downMax, ceiling = look->upMax;
    // Starting on the bound itself, the step outwards is refused and the step back in is taken in
    // full: 5 * 0.1 = 0.5 at this scale, so 0 becomes 0.5 and, from the ceiling, 2.8 becomes 2.3.
    Player().SetPosition({2, floor, 1.5f});
    lift(-5);
    EXPECT_FLOAT_EQ(Player().position().y, floor);
    lift(5);
    EXPECT_NEAR(Player().position().y, floor + 5 * look->upspeed, 1e-5);
    Player().SetPosition({2, ceiling, 1.5f});
    lift(5);
    EXPECT_FLOAT_EQ(Player().position().y, ceiling);
    lift(-5);
    EXPECT_NEAR(Player().position().y, ceiling - 5 * look->upspeed, 1e-5);
}

TEST_F(FreeLookTest, JoystickTwoFingersAndSelectionSuspendTheOrbit) {
    Open(1);
    Begin();
    // A probe that acts: when the orbit is on, the call really turns the camera. The swipe is
    // level, so the pitch limits cannot be what holds it back.
    const auto orbits = [this] {
        const Vector3 before = Camera().position();
        Gestures().swipe.Raise(Swipe(40, 0));
        return Vector3::Distance(before, Camera().position()) > 1e-3f;
    };
    EXPECT_TRUE(orbits());

    // The joystick moves the pivot along the view's level forward and its right.
    Vector3 forward = Camera().forward();
    // The camera looks steeply down, so its forward is levelled and brought back to length 1;
    // otherwise pushing the stick ahead would sink the pivot into the floor.
    forward.y = 0;
    // Worked out before the move is raised, as it starts from the present position. The stick's y
    // goes forward and its x to the right: at speed 0.1, {0.25, 0.5} gives 0.05 ahead and 0.025
    // sideways.
    const Vector3 expected =
        Player().position() + (forward.normalized() * 0.5f + Camera().right() * 0.25f) * look->movespeed;
    look->joystick->move.Raise({0.25f, 0.5f});
    ExpectNear(Player().position(), expected);
    look->joystick->touchStart.Raise();
    EXPECT_FALSE(orbits());
    // The picture changes with the touch, so it is fetched again for each comparison.
    const auto picture = [this] { return look->joystick->GetComponent<engine::Image>()->sprite; };
    EXPECT_TRUE(SamePicture(picture(), engine::Resources::LoadSprite(FreeLookController::kJoystickPressed)));
    look->joystick->touchUp.Raise();
    look->joystick->touchUp.Raise(); // a repeated release subscribes once
    EXPECT_TRUE(SamePicture(picture(), engine::Resources::LoadSprite(FreeLookController::kJoystickDefault)));
    EXPECT_TRUE(orbits());

    // From a two-finger touch until a finger lifts.
    Gestures().twoFingerTouchStart.Raise({});
    EXPECT_FALSE(orbits());
    Gestures().touchUp.Raise({});
    EXPECT_TRUE(orbits());

    // A selected product takes the gestures; free look stays on.
    auto record = std::make_shared<app::ProductItemData>();
    record->uid = app::ProductItemData::NextUid();
    record->sourceIndex = 2;
    engine::Transform* product = app::ModelPool::Instance()->CreateBlueBox(record);
    ASSERT_NE(product, nullptr);
    app::ProductsController::Instance()->SetCurrentProduct(product);
    // Selection disables the component and hides the joystick, while isFreeLook keeps the mode, so
    // deselecting can resume without another Begin.
    EXPECT_FALSE(look->enabled());
    EXPECT_FALSE(look->joystick->visible());
    EXPECT_TRUE(look->isFreeLook);
    EXPECT_FALSE(orbits());
    look->joystick->move.Raise({0, 1});
    app::ProductsController::Instance()->SetCurrentProduct(nullptr);
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(look->joystick->visible());
    EXPECT_TRUE(orbits());
}

TEST_F(FreeLookTest, RoomWithFewerThanThreeCornersRefusesFreeLook) {
    // Set up before Open, because the refusal is logged while the scene is being opened.
    test::LogCapture log;
    Open(1, {{0, 0, 0}, {4, 0, 0}});
    EXPECT_TRUE(log.contains(
        "FreeLookController: the room has 2 floor corners, at least 3 are needed: no free look"));
    engine::Camera* ordinary = engine::Camera::main();
    // Begin is not used here, since it asserts that free look started. The object is activated by
    // hand, and the refused call has to switch it off again and leave the main camera as it was.
    look->gameObject()->SetActive(true);
    look->BeginFreeLook(nullptr);
    EXPECT_FALSE(look->isFreeLook);
    EXPECT_FALSE(look->gameObject()->activeSelf());
    EXPECT_EQ(engine::Camera::main(), ordinary);
}

} // namespace
