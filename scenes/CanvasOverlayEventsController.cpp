/*
 * Walks the user from a room photo to a room record by switching panels on and off. Start ties the
 * buttons to the step methods and subscribes to the mesh controller's change event, through which
 * HeightOrWidthHasChanged keeps the measure buttons on the box. Leaving the first step prepares
 * and uploads the photo; the reply ends up in the hub's return_photodata, and finishing goes ahead
 * only once that is there. FinishRoutine then copies the camera and the box into
 * SceneDataController, requests the record and loads the editor. The ruler and the field-of-view
 * picker are detours that come back through BoxStep.
 */
#include "scenes/CanvasOverlayEventsController.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/AdjustScreen.h"
#include "scenes/BoxLineRenderer.h"
#include "scenes/ImageDrag.h"
#include "scenes/MeshController.h"
#include "scenes/SceneBuildList.h"
#include "scenes/ScrollViewRuler.h"
#include "scenes/SelectTool.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/ExtensionMethods.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"

#include <cmath>

namespace app {
namespace {

// The order matters: Start fills content in this order, and the position picked there is handed to
// AdjustScreen::FovTypeIndex, so moving a key would put its label on another class.
constexpr const char* kFovKeys[] = {"normalfov", "wideangle", "largewideangleone", "largewideangletwo",
                                    "superwideangle"};
// The canvas is laid out 2048 units wide.
constexpr float kCanvasWidth = 2048;

// Without a hub the key itself is returned, so a label still shows something.
std::string Language(std::string_view key) {
    DataManager* hub = DataManager::Instance();
    return hub ? hub->getLanguageValue(key) : std::string(key);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Switches direct children and leaves the parent's own state alone. StepFirstNext and
// StepOneReturn use it to bring back the children that SetSizeFromWarning has hidden.
void ShowChildren(engine::SceneObject* parent, bool active) {
    if (!parent) return;
    engine::Transform* transform = parent->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        transform->GetChild(i)->gameObject()->SetActive(active);
}

engine::Vector3 Screen(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// The depth that the projection leaves in z is dropped, which keeps the buttons in the plane z =
// 0.
void PlaceAt(const engine::Ref<engine::Button>& button, engine::Vector3 screen) {
    if (button) button->transform()->SetPosition({screen.x, screen.y, 0});
}

engine::Vector3 Mid(engine::Vector3 a, engine::Vector3 b) {
    return (a + b) * 0.5f;
}

void Toast(const std::string& key) {
    UIRoot* root = UIRoot::Instance();
    WarningMessage::Show(Language(key), root ? root->transform() : nullptr, {0, 0, 0}, true, 5, {});
}

} // namespace

void CanvasOverlayEventsController::Awake() {
    t = MeshController::Instance();
}

void CanvasOverlayEventsController::Start() {
    const engine::Ref<CanvasOverlayEventsController> self(this);
    const auto bind = [&](const engine::Ref<engine::Button>& button, auto action) {
        if (button)
            button->onClick.Add([self, action] {
                // The click listeners are not removed in OnDestroy, so the reference is tested at
                // every click.
                if (self) action(*self);
            });
    };
    bind(stepFirst_Return, [](auto& c) { c.StepFirstReturn(); });
    bind(stepFirst_Next, [](auto& c) { c.StepFirstNext(); });
    bind(panel_stepfirst, [](auto& c) { c.StepFirstNext(); });
    bind(turnLeft, [](auto& c) { c.TurnLeft(); });
    bind(turnRight, [](auto& c) { c.TurnRight(); });
    bind(selectFOV, [](auto& c) { c.SelectFov(); });
    bind(stepOneButton_Return, [](auto& c) { c.StepOneReturn(); });
    bind(stepOneButton_Next, [](auto& c) { c.StepOneNextStep(); });
    // The flag names the edge for the arrow: false is the v2 to vv2 edge, where height_Right is
    // placed, true the v3 to vv3 edge of height_Left.
    bind(height_Right, [](auto& c) { c.SetHeightButtonClick(false); });
    bind(height_Left, [](auto& c) { c.SetHeightButtonClick(true); });
    bind(width_Up, [](auto& c) { c.SetWidthButtonClick(true); });
    bind(width_Down, [](auto& c) { c.SetWidthButtonClick(false); });
    bind(SetScaleToolButton_Return, [](auto& c) { c.SetScaleToolReturn(); });
    bind(SetScaleToolButton_Next, [](auto& c) { c.SetScaleToolNextStep(); });
    bind(Warning_SetSize, [](auto& c) { c.SetSizeFromWarning(); });
    bind(Warning_Enter, [](auto& c) { c.FinishWithNoSize(); });

    content.clear();
    for (const char* key : kFovKeys)
        content.push_back(Language(key));
    // Takes the positions as the scene lays them out, before anything moves the buttons;
    // RecoverPosition puts them back.
    for (const auto& [button, taken] : StepButtons())
        if (*button) *taken = (*button)->transform()->localPosition;
    if (t)
        changedHeard = t->Changed_HeightOrWidthight.Add([self](int type) {
            if (self) self->HeightOrWidthHasChanged(type);
        });
}

void CanvasOverlayEventsController::OnDestroy() {
    // changedHeard is empty when Start has not run or found no mesh controller; then there is
    // nothing to remove.
    if (t && changedHeard) t->Changed_HeightOrWidthight.Remove(*changedHeard);
}

// Needs Start to have run, since the positions are taken there.
void CanvasOverlayEventsController::RecoverPosition() {
    for (const auto& [button, taken] : StepButtons())
        if (*button) (*button)->transform()->localPosition = *taken;
}

// The pairs point at the members themselves, so Start can write the positions through them and
// RecoverPosition reads the same ones. Both loop over this one list: a further step button needs
// an entry here, with the array size raised.
std::array<std::pair<engine::Ref<engine::Button>*, engine::Vector3*>, 6>
CanvasOverlayEventsController::StepButtons() {
    return {{{&stepFirst_Return, &_rect1},
             {&stepFirst_Next, &_rect2},
             {&stepOneButton_Return, &_rect3},
             {&stepOneButton_Next, &_rect4},
             {&SetScaleToolButton_Return, &_rect5},
             {&SetScaleToolButton_Next, &_rect6}}};
}

// Takes a box corner from the floor object's local space to world space, so a turned or shifted
// box is measured and drawn where it stands. Without a floor object the corner comes back
// unchanged.
engine::Vector3 CanvasOverlayEventsController::P(engine::Vector3 corner) const {
    engine::SceneObject* floor = t ? t->g1.get() : nullptr;
    return floor ? floor->transform()->TransformPoint(corner) : corner;
}

void CanvasOverlayEventsController::RefreshSigns() const {
    if (!panal_Controller) return;
    for (ImageDrag* handle : panal_Controller->GetComponentsInChildren<ImageDrag>(true))
        handle->ShowSign();
}

void CanvasOverlayEventsController::ColourOutlines(engine::Color color) const {
    if (!t) return;
    for (engine::SceneObject* face : {t->g1.get(), t->g2.get(), t->g3.get(), t->g4.get(), t->g5.get()})
        if (auto* line = face ? face->GetComponent<BoxLineRenderer>() : nullptr) line->ChangeLineColor(color);
}

void CanvasOverlayEventsController::StepFirstReturn() {
    if (SceneDataController* scene = SceneDataController::Instance()) scene->ShowLeaveDialog();
}

void CanvasOverlayEventsController::TurnLeft() {
    // The turn is relative to the hub's current angle and is not wrapped here: from 0 a left turn
    // asks for -90.
    DataManager* hub = DataManager::Instance();
    if (hub && adjustScreen) adjustScreen->HandlerPhoto(hub->rotate_Image - 90);
}

void CanvasOverlayEventsController::TurnRight() {
    DataManager* hub = DataManager::Instance();
    if (hub && adjustScreen) adjustScreen->HandlerPhoto(hub->rotate_Image + 90);
}

void CanvasOverlayEventsController::StepFirstNext() {
    if (!t) return;
    ColourOutlines(t->normlecolor);
    // StepOneReturn can lead back here, but the photo is prepared and sent on the first pass
    // alone. The turn buttons go at the same time, because a later turn would no longer reach the
    // JPEG already made.
    if (isfirst) {
        isfirst = false;
        if (turnLeft) turnLeft->gameObject()->SetActive(false);
        if (turnRight) turnRight->gameObject()->SetActive(false);
        StartRoutine(UploadPhoto());
    }
    RefreshSigns();
    t->b = true;
    SetActive(panal_StepFirst, false);
    SetActive(panal_Controller, true);
    ShowChildren(panal_Controller.get(), true);
    SetActive(panal_StepOne, true);
    // Type 3 places all four buttons and renews both labels, even when the box has not changed
    // since the last visit.
    HeightOrWidthHasChanged(3);
}

engine::Routine CanvasOverlayEventsController::UploadPhoto() {
    SetActive(image_Loading, true);
    // Lets a frame pass so that the overlay can appear before RotateWithAngle, a plain call, holds
    // up the thread.
    co_await engine::NextFrame{};
    DataManager* hub = DataManager::Instance();
    if (hub) photoJpeg = hub->RotateWithAngle();
    SetActive(image_Loading, false);
    SendPhoto();
}

// The JPEG made once is what every send carries: turning the photo again would turn it twice.
void CanvasOverlayEventsController::SendPhoto() {
    DataManager* hub = DataManager::Instance();
    if (!hub || photoJpeg.empty()) {
        engine::Debug::LogError("the room photo cannot be uploaded: there is no picture");
        return;
    }
    // Stamped at each send, so the patience in FinishChecks counts from the latest attempt.
    photoSentAt = engine::Time::time();
    // Two requests in a row: the upload's reply names the stored file, and registering that name
    // brings the record which FinishChecks waits for. The callbacks capture nothing and ask for
    // the hub again, so a reply that outlives this component touches none of its members.
    hub->NEWsupload_upload(photoJpeg, [](const Uploads::Json& val) {
        DataManager* hub = DataManager::Instance();
        if (!hub) return;
        hub->Bcamerasettingmax_addUserPhoto(ExtensionMethods::GetHashtableStringValue(&val, "filename"),
                                            [](const Uploads::Json& record) {
                                                if (DataManager* hub = DataManager::Instance())
                                                    hub->return_photodata = record;
                                            });
    });
}

void CanvasOverlayEventsController::StepOneReturn() {
    if (t) ColourOutlines(t->settingcolor);
    ShowChildren(panal_Controller.get(), true);
    SetActive(panal_StepFirst, true);
    SetActive(panal_Controller, false);
    SetActive(panal_StepOne, false);
    if (toggle_Default) {
        // Switching off first makes the next line a real change from off to on, even when the
        // toggle was on already.
        if (toggle_Default->isOn()) toggle_Default->SetIsOn(false);
        toggle_Default->SetIsOn(true);
    }
    if (!t) return;
    t->b = false;
    // Both the box's whole hierarchy and the camera go back to the origin, so the next fitting
    // does not start from the last one's pose.
    if (engine::SceneObject* floor = t->g1.get()) {
        engine::Transform* root = floor->transform()->root();
        root->SetRotation(engine::Quaternion::identity());
        root->SetPosition({0, 0, 0});
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->transform()->SetPosition({0, 0, 0});
        camera->transform()->SetRotation(engine::Quaternion::identity());
    }
}

void CanvasOverlayEventsController::SetLabel(engine::Button* button, int centimetres) const {
    if (!button) return;
    if (auto* text = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        text->text = std::to_string(centimetres) + "cm";
}

void CanvasOverlayEventsController::HeightOrWidthHasChanged(int type) {
    if (!t) return;
    // Each button goes to the middle of its edge. The middle is taken in world space and then
    // projected, so in perspective it need not be halfway along the edge as drawn.
    const engine::Vector3 v2 = P(t->v2), v3 = P(t->v3), vv2 = P(t->vv2), vv3 = P(t->vv3);
    // Added after the projection, so it is a distance in screen pixels and does not shrink as the
    // wall gets farther away.
    const engine::Vector3 raise{0, Offset_Height_Rular, 0};
    PlaceAt(height_Right, Screen(Mid(v2, vv2)) + raise);
    PlaceAt(height_Left, Screen(Mid(v3, vv3)) + raise);
    PlaceAt(width_Up, Screen(Mid(vv3, vv2)));
    PlaceAt(width_Down, Screen(Mid(v2, v3)));
    // The buttons are placed before this test, so they follow the box even when the labels cannot
    // be computed.
    const float scale = SceneDataController::Instance()->scale;
    if (scale <= 0) {
        engine::Debug::LogError("the scene scale is not positive: the measure labels are kept");
        return;
    }
    if (type == 1 || type == 3) {
        // The scale is scene units per metre, as ApplyMeasure sets it: a height of 5.2 units at
        // scale 2 gives 5.2 * 100 / 2 = 260 cm.
        showValue_height = static_cast<int>(std::lround(t->high * 100 / scale));
        SetLabel(height_Right.get(), showValue_height);
        SetLabel(height_Left.get(), showValue_height);
    }
    if (type == 2 || type == 3) {
        // The length of the lower edge stands for the width on both buttons.
        showValue_width = static_cast<int>(std::lround((v2 - v3).magnitude() * 100 / scale));
        SetLabel(width_Up.get(), showValue_width);
        SetLabel(width_Down.get(), showValue_width);
    }
}

void CanvasOverlayEventsController::ResizeArrow(engine::RectTransform& arrow, engine::Vector3 a,
                                                engine::Vector3 b) const {
    const engine::Vector3 A = Screen(a), B = Screen(b);
    const engine::Vector3 d = B - A;
    // The arrow is put at a and given the full length, so it covers the edge only if its pivot is
    // at its lower end.
    arrow.transform()->SetPosition(A);
    // Converts screen pixels to canvas units: on a screen 1024 pixels wide, an edge of 300 pixels
    // becomes 2048 / 1024 * 300 = 600 units.
    arrow.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                    kCanvasWidth / static_cast<float>(engine::Screen::width()) *
                                        d.magnitude());
    const engine::Vector3 up{0, 1, 0};
    const float angle = engine::Vector3::Angle(up, d);
    // Angle gives no direction, so the sign comes from the cross product. For an edge pointing
    // right, up x d has z = -1 and the arrow turns by -90 degrees, clockwise.
    arrow.transform()->SetLocalEulerAngles({0, 0, engine::Vector3::Cross(up, d).z > 0 ? angle : -angle});
}

void CanvasOverlayEventsController::SetHeightButtonClick(bool defaultSide) {
    if (!t) return;
    t->b = false;
    SetActive(panal_Controller, false);
    SetActive(panal_StepOne, false);
    if (arrow)
        defaultSide ? ResizeArrow(*arrow, P(t->v3), P(t->vv3)) : ResizeArrow(*arrow, P(t->v2), P(t->vv2));
    // ApplyMeasure reads this when the ruler is confirmed, so it must name the extent whose button
    // was tapped.
    setRular_Type = 1;
    OpenRuler(showValue_height);
}

void CanvasOverlayEventsController::SetWidthButtonClick(bool defaultSide) {
    if (!t) return;
    t->b = false;
    SetActive(panal_Controller, false);
    SetActive(panal_StepOne, false);
    if (arrow)
        defaultSide ? ResizeArrow(*arrow, P(t->vv3), P(t->vv2)) : ResizeArrow(*arrow, P(t->v3), P(t->v2));
    setRular_Type = 2;
    OpenRuler(showValue_width);
}

void CanvasOverlayEventsController::OpenRuler(int centimetres) {
    if (!scrollViewRuler) return;
    // Splits the label's value for the ruler's two parts: 260 becomes 2 m and 60 cm.
    scrollViewRuler->ChangeValue(centimetres / 100, centimetres % 100);
    if (engine::Transform* parent = scrollViewRuler->transform()->parent())
        parent->gameObject()->SetActive(true);
}

// The common way back to box fitting from the ruler, the picker and a failed finish. It does not
// close the panel it returns from; that is left to the caller.
void CanvasOverlayEventsController::BoxStep() {
    if (t) t->b = true;
    SetActive(panal_Controller, true);
    SetActive(panal_StepOne, true);
}

void CanvasOverlayEventsController::SetScaleToolReturn() {
    BoxStep();
    SetActive(panal_SetScaleTool, false);
}

void CanvasOverlayEventsController::SetScaleToolNextStep() {
    if (!scrollViewRuler) return;
    ApplyMeasure(static_cast<float>(scrollViewRuler->ValueM) +
                 static_cast<float>(scrollViewRuler->ValueCM) / 100);
}

// Every refusal comes before the first change, so the ruler stays open for another try. The tests
// are written as !(x > 0) because that turns away NaN along with zero and negative values.
bool CanvasOverlayEventsController::ApplyMeasure(float metres) {
    // A zero measure would divide the scale, the labels and the texture coordinates by zero.
    if (!t || !(metres > 0)) {
        engine::Debug::LogError("a measure of " + std::to_string(metres) + " m is not applied");
        return false;
    }
    SceneDataController* scene = SceneDataController::Instance();
    const float measured = setRular_Type == 2 ? (t->v2 - t->v3).magnitude() : t->high;
    if (!(measured > 0)) {
        engine::Debug::LogError("the box has no extent to measure: the measure is not applied");
        return false;
    }
    // From now on StepOneNextStep finishes without the warning.
    isSetRular = true;
    BoxStep();
    SetActive(panal_SetScaleTool, false);
    // One known measure fixes the scale for the whole box: a height of 5.2 units declared as 2.6 m
    // gives scale 2, and the width label follows from it. It has to be set before the next line,
    // which computes the labels from it.
    scene->scale = measured / metres;
    HeightOrWidthHasChanged(3);
    t->CreateNewTypeBox(t->v1, t->v2, t->v3, t->v4, t->high);
    return true;
}

void CanvasOverlayEventsController::SelectFov() {
    if (!t) return;
    t->b = false;
    SetActive(panal_Controller, false);
    SetActive(panal_StepOne, false);
    UIRoot* root = UIRoot::Instance();
    const engine::Ref<CanvasOverlayEventsController> self(this);
    // Choosing and cancelling both return to the box step, but only a choice changes the class.
    // Without a UI root the picker hangs on this object.
    SelectTool::ShowSelectTool(
        root ? root->transform() : transform(), content, adjustScreen ? adjustScreen->FovTypeIndex() : 0,
        [self](int index) {
            if (!self) return;
            if (self->adjustScreen) self->adjustScreen->FovTypeIndex(index);
            self->BoxStep();
            // Raised on the mesh controller's event, so its other listeners hear of the new view
            // too; this component gets it through the subscription made in Start.
            if (self->t) self->t->Changed_HeightOrWidthight.Raise(3);
            self->RefreshSigns();
        },
        [self] {
            if (self) self->BoxStep();
        });
}

void CanvasOverlayEventsController::StepOneNextStep() {
    // The warning leads on in two ways: Warning_Enter finishes with the scale as it is,
    // Warning_SetSize returns to the box with the measure buttons highlighted.
    if (!isSetRular) {
        SetActive(panal_Warning, true);
        return;
    }
    FinishChecks();
}

void CanvasOverlayEventsController::FinishWithNoSize() {
    SetActive(panal_Warning, false);
    FinishChecks();
}

void CanvasOverlayEventsController::SetSizeFromWarning() {
    SetActive(panal_Warning, false);
    ShowChildren(panal_Controller.get(), false);
    // The line before hid every child of the controller panel, so the object holding the measure
    // buttons is switched on again, reached as the parent of height_Right.
    if (height_Right && height_Right->transform()->parent())
        height_Right->transform()->parent()->gameObject()->SetActive(true);
    // Only the measure buttons stand out.
    for (const auto* button : {&height_Left, &height_Right, &width_Down, &width_Up}) {
        if (!*button) continue;
        if (auto* image = (*button)->GetComponent<engine::Image>()) image->color = {0.36f, 1, 1, 0.8f};
        for (engine::Text* text : (*button)->gameObject()->GetComponentsInChildren<engine::Text>(true))
            text->color = {0.2f, 0.2f, 0.2f, 1};
    }
}

void CanvasOverlayEventsController::FinishChecks() {
    // One room record per finish: a second tap while one is being made is ignored.
    if (finishing) return;
    SceneDataController::Instance()->canAdjustBackground = false;
    DataManager* hub = DataManager::Instance();
    if (!hub) return;
    // A busy text still shown would take the finishing message away when its time is up.
    if (busy) StopRoutine(busy);
    // Three cases follow: with the photo's record present the room is created; after a reported
    // failure the photo is sent again at once; otherwise a two-second message asks for patience.
    if (hub->return_photodata) {
        finishing = true;
        busy = StartRoutine(FinishRoutine());
        return;
    }
    // A refused or unanswered upload goes out again, so that a later finish can succeed.
    const bool unanswered = photoSentAt >= 0 && engine::Time::time() - photoSentAt >= kUploadPatience;
    if (hub->uploadfail) {
        Toast("failedupload");
        SendPhoto();
    } else {
        busy = StartRoutine(ShowBusy("tip_uploadImage_err", 2));
        // With a send at 100 s, a finish at 150 s only shows the message, while one at 160 s sends
        // again. Before the first send photoSentAt is negative and this stays false.
        if (unanswered) SendPhoto();
    }
}

void CanvasOverlayEventsController::SetBusyText(const std::string& text) {
    if (!image_Loading || image_Loading->transform()->childCount() == 0) return;
    engine::SceneObject* first = image_Loading->transform()->GetChild(0)->gameObject();
    engine::SceneObject* label = first->Find("Text");
    if (auto* shown = label ? label->GetComponent<engine::Text>() : nullptr) shown->text = text;
}

// The key is taken by value because the caller's temporary string is gone once the routine has
// been suspended.
engine::Routine CanvasOverlayEventsController::ShowBusy(std::string key, float seconds) {
    SetActive(image_Loading, true);
    SetBusyText(Language(key));
    co_await engine::Seconds{seconds};
    SetActive(image_Loading, false);
}

// Without a record there is nothing to open: back to the box, where finishing is offered again.
void CanvasOverlayEventsController::FinishFailed() {
    engine::Debug::LogError("the room record was not created: the set-up stays open");
    // Lets the next tap past the guard in FinishChecks.
    finishing = false;
    SetActive(image_Loading, false);
    BoxStep();
}

engine::Routine CanvasOverlayEventsController::FinishRoutine() {
    SetActive(image_Loading, true);
    SetBusyText(Language("Wait"));
    co_await engine::Seconds{0.5f};
    // The instances are fetched after the wait, so no pointer is held across it and the camera and
    // box are recorded as they are now.
    SceneDataController* scene = SceneDataController::Instance();
    DataManager* hub = DataManager::Instance();
    engine::Camera* camera = engine::Camera::main();
    if (camera) {
        scene->cameraData.fov = camera->fieldOfView;
        scene->cameraData.far = camera->farClipPlane;
        scene->cameraData.near = camera->nearClipPlane;
        scene->cameraData.position = camera->transform()->position();
        scene->cameraData.rotation = camera->transform()->rotation();
    }
    if (t) {
        scene->high = t->high;
        // Stored in world space, so reading them later does not need this scene's floor object.
        scene->pointers = {P(t->v1), P(t->v2), P(t->v3), P(t->v4)};
    }
    const engine::Rect picture = scene->background ? scene->background->rect : engine::Rect{};
    const engine::Ref<CanvasOverlayEventsController> self(this);
    if (!hub) {
        FinishFailed();
        co_return;
    }
    // The reply may outlive this component: success uses only the scene data and the scene
    // manager, and failure tests the reference first. A null reply and one without an "$id" both
    // count as failure.
    hub->addUserPhoto(
        [self](const Uploads::Json* val) {
            const std::string id =
                val ? ExtensionMethods::GetHashtableStringValue(val, "$id") : std::string();
            if (!id.empty()) {
                // The id is stored before the editor is loaded. finishing stays set, so further
                // taps until the scene changes make no second record.
                SceneDataController::Instance()->_id = id;
                engine::SceneManager::LoadScene(kEditorScene);
                return;
            }
            if (self) self->FinishFailed();
        },
        picture.width, picture.height);
}

} // namespace app
