/*
 * Keeps the room box as four floor corners and four upper corners, builds the meshes of its five
 * faces from them, and lets the user drag a face. A touch picks the face by raycast and stores it
 * in wallSpace, swipes move its corners through MoveWalls, and lifting the finger releases it and
 * brings the overlay's controls back. Meshes are always rebuilt from the corners, which are the
 * state to change. The scene scale must be positive before faces are built, since texture
 * coordinates are divided by it.
 */
#include "scenes/MeshController.h"

#include "editing/ZheDang.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "scenes/CanvasOverlayEventsController.h"
#include "scenes/ImageDrag.h"
#include "scenes/UIFollow.h"
#include "session/SceneDataController.h"
#include "session/Uploads.h"
#include "shell/UIRoot.h"

#include <array>
#include <string>

namespace app {
namespace {

constexpr float kFaceRayLength = 100;
// A swipe frame's pixels become scene units through the frame time and this factor.
constexpr float kMoveFactor = 0.5f;
// The open side's edge (v1 to v4) never closes below this.
constexpr float kNarrowestOpening = 0.5f;
// A move that would bring the back face's z to this value or beyond is refused.
constexpr float kFarthestWall = 50;

CanvasOverlayEventsController* Overlay() {
    UIRoot* root = UIRoot::Instance();
    return root ? root->GetComponent<CanvasOverlayEventsController>() : nullptr;
}

// The images below the overlay's "Panel", which stop taking pointer hits while a face is held.
void SetPanelImagesHit(const CanvasOverlayEventsController& overlay, bool hit) {
    engine::SceneObject* panel = overlay.panal_Controller ? overlay.panal_Controller->Find("Panel") : nullptr;
    if (!panel) return;
    // Starts at the panel's children, so an image on the panel itself keeps its setting; inactive
    // images are included.
    for (int i = 0; i < panel->transform()->childCount(); ++i)
        for (engine::Image* image :
             panel->transform()->GetChild(i)->gameObject()->GetComponentsInChildren<engine::Image>(true))
            image->raycastTarget = hit;
}

} // namespace

// Returns the remembered controller, else one found in the active scene, inactive objects
// included, else a new one. Callers must expect null while the application quits, when no new
// object may be created.
MeshController* MeshController::Instance() {
    if (instance) return instance.get();
    if (engine::Application::isQuitting()) return nullptr;
    for (engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<MeshController>(true)) {
            instance = found;
            return found;
        }
    instance = engine::SceneObject::Create("Singleton of MeshController")->AddComponent<MeshController>();
    return instance.get();
}

// Sets the scene units per metre: a box twice kPresetHeightMetres high gives a scale of 2. The
// negated comparison also turns away NaN, which height <= 0 would let through.
bool MeshController::ApplyPresetScale(float height) {
    if (!(height > 0)) {
        engine::Debug::LogError("MeshController: a box height of " + std::to_string(height) +
                                " gives no scale; kept the scale as it was");
        return false;
    }
    SceneDataController::Instance()->scale = height / kPresetHeightMetres;
    return true;
}

void MeshController::Start() {
    ApplyPresetScale(high);
    // The camera-setting save reads the room's yaw from the floor face's root.
    if (g1) Uploads::roomBoxFloorFace = g1->transform();
}

// Each id doubles as the mark that its listener is registered, so a repeated call adds nothing.
void MeshController::OnEnable() {
    auto& gestures = engine::gestures::GestureRecogniser::Current();
    const engine::Ref<MeshController> self(this);
    if (!touchStartHeard)
        touchStartHeard = gestures.touchStart.Add([self](const engine::gestures::Gesture& gesture) {
            if (self) self->OnTouchStart(gesture);
        });
    if (!swipeHeard)
        swipeHeard = gestures.swipe.Add([self](const engine::gestures::Gesture& gesture) {
            if (self) self->OnSwipe(gesture);
        });
    if (!touchUpHeard)
        touchUpHeard = gestures.touchUp.Add([self](const engine::gestures::Gesture& gesture) {
            if (self) self->OnTouchUp(gesture);
        });
}

void MeshController::OnDisable() {
    auto& gestures = engine::gestures::GestureRecogniser::Current();
    if (touchStartHeard) gestures.touchStart.Remove(*touchStartHeard);
    if (swipeHeard) gestures.swipe.Remove(*swipeHeard);
    if (touchUpHeard) gestures.touchUp.Remove(*touchUpHeard);
    // The ids are emptied as well as removed; otherwise OnEnable would take the listeners for
    // registered and gestures would stay dead.
    touchStartHeard.reset();
    swipeHeard.reset();
    touchUpHeard.reset();
}

// Shared references are cleared only if they still point here, so destroying an old controller
// does not disconnect its successor.
void MeshController::OnDestroy() {
    if (instance.get() == this) instance = {};
    if (g1 && Uploads::roomBoxFloorFace.get() == g1->transform()) Uploads::roomBoxFloorFace = {};
}

engine::SceneObject* MeshController::Face(WallSpace side) const {
    switch (side) {
    case WallSpace::Down:
        return g1.get();
    case WallSpace::Right:
        return g2.get();
    case WallSpace::Forword:
        return g3.get();
    case WallSpace::Left:
        return g4.get();
    case WallSpace::Up:
        return g5.get();
    case WallSpace::None:
        break;
    }
    return nullptr;
}

// Takes the floor corners in order round the floor and puts each upper corner straight above its
// own: v1 = (2, 0, 0) with a height of 3 gives vv1 = (2, 3, 0). The scale is not set here, so
// ApplyPresetScale has to come first for the textures to fit the new height.
void MeshController::CreateNewTypeBox(engine::Vector3 _v1, engine::Vector3 _v2, engine::Vector3 _v3,
                                      engine::Vector3 _v4, float _high) {
    v1 = _v1;
    v2 = _v2;
    v3 = _v3;
    v4 = _v4;
    const engine::Vector3 up{0, _high, 0};
    vv1 = v1 + up;
    vv2 = v2 + up;
    vv3 = v3 + up;
    vv4 = v4 + up;
    RebuildFaces();
    high = vv1.y - v1.y;
}

// Builds floor, right, back, left and ceiling; the side between v1 and v4 has no face and stays
// open. The corner order matters: it sets the winding of the triangles and which edge carries u,
// which is the upright one on the right and back faces and the floor edge on the left.
void MeshController::RebuildFaces() {
    const std::array<std::pair<engine::SceneObject*, std::array<engine::Vector3, 4>>, 5> faces{{
        {g1.get(), {v1, v2, v3, v4}},
        {g2.get(), {v1, vv1, vv2, v2}},
        {g3.get(), {v2, vv2, vv3, v3}},
        {g4.get(), {v4, v3, vv3, vv4}},
        {g5.get(), {vv2, vv1, vv4, vv3}},
    }};
    for (const auto& [face, corners] : faces)
        if (face) CreatMesh(*face, corners[0], corners[1], corners[2], corners[3]);
}

void MeshController::CreatMesh(engine::SceneObject& face, engine::Vector3 p0, engine::Vector3 p1,
                               engine::Vector3 p2, engine::Vector3 p3) {
    const float s = SceneDataController::Instance()->scale;
    if (!(s > 0)) {
        engine::Debug::LogError("MeshController: the scene scale " + std::to_string(s) +
                                " gives no texture coordinates; " + face.name + " kept its mesh");
        return;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = face.name;
    mesh->vertices = {p0, p1, p2, p3};
    // Lengths in scene units divided by units per metre give metres, so a texture repeats once per
    // metre: an edge of 6 units at scale 2 runs from 0 to 3.
    const float along = engine::Vector3::Distance(p1, p0) / s;
    mesh->uv = {{0, 0},
                {along, 0},
                {along, engine::Vector3::Distance(p2, p1) / s},
                {0, engine::Vector3::Distance(p3, p0) / s}};
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(engine::Mesh::FanTriangles(mesh->vertices.size()), 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    auto* filter = face.GetComponent<engine::MeshFilter>();
    auto* collider = face.GetComponent<engine::MeshCollider>();
    // Both parts are required before either is changed, so the picture and the collider cannot
    // differ.
    if (!filter || !collider) {
        engine::Debug::LogError("MeshController: the face " + face.name +
                                " lacks its mesh filter or collider");
        return;
    }
    filter->sharedMesh = mesh;
    // The collider shares the mesh that is drawn, so the raycast in OnTouchStart hits the face
    // where it is seen after a move.
    collider->sharedMesh = mesh;
}

// Moves one face along its axis by this frame's finger movement: x for the side walls, y for floor
// and ceiling, and vertical movement becomes z for the back wall. 20 pixels in a frame of 0.02 s
// give 20 * 0.02 * 0.5 = 0.2, then multiplied by speed. Only the first touch counts, and unless it
// moved in this frame the delta is zero.
void MeshController::MoveWalls(WallSpace side) {
    high = vv1.y - v1.y;
    float dx = 0, dy = 0;
    if (engine::Input::touchCount() >= 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            dy = touch.deltaPosition.y * engine::Time::deltaTime() * kMoveFactor;
            dx = touch.deltaPosition.x * engine::Time::deltaTime() * kMoveFactor;
        }
    }
    // While the opening is narrow only the closing direction is refused for each side wall, so it
    // can still be pulled outwards.
    const bool narrow = (v4 - v1).magnitude() < kNarrowestOpening;
    // The four corners of the moved face, the coordinate they share, the delta and the event.
    std::array<float*, 4> corners{};
    float delta = 0;
    // Listeners get 1 for floor or ceiling, 2 for either side wall and 3 for the back wall.
    int event = 0;
    switch (side) {
    case WallSpace::Down:
        corners = {&v1.y, &v4.y, &v3.y, &v2.y};
        delta = dy * speed;
        event = 1;
        break;
    case WallSpace::Right:
        if (dx < 0 && narrow) return;
        corners = {&v1.x, &vv1.x, &vv2.x, &v2.x};
        delta = dx * speed;
        event = 2;
        break;
    case WallSpace::Forword:
        // Tests the position after the move: from 49.9 a step of 0.2 would give 50.1 and is
        // refused, while a step back towards the opening passes.
        if (v2.z + dy * speed >= kFarthestWall) return;
        corners = {&v2.z, &v3.z, &vv3.z, &vv2.z};
        delta = dy * speed;
        event = 3;
        break;
    case WallSpace::Left:
        if (dx > 0 && narrow) return;
        corners = {&v3.x, &v4.x, &vv4.x, &vv3.x};
        delta = dx * speed;
        event = 2;
        break;
    case WallSpace::Up:
        corners = {&vv1.y, &vv4.y, &vv3.y, &vv2.y};
        delta = dy * speed;
        event = 1;
        break;
    case WallSpace::None:
        return;
    }
    // One value is written to all four corners, which keeps the face flat and square to its axis.
    const float moved = *corners[0] + delta;
    for (float* corner : corners)
        *corner = moved;
    // The check reads the corner members, so the move has to be made before it can be judged, and
    // undone if it fails: 2.0 with a delta of -0.3 becomes 1.7 and then goes back to 2.0.
    if (CheckCamareOutOfRange())
        for (float* corner : corners)
            *corner = moved - delta;
    // Rebuilt after the move (and its revert), so what is shown is what is saved.
    RebuildFaces();
    high = vv1.y - v1.y;
    // Raised after the meshes and high are settled, also when the move was undone, so listeners
    // read final values.
    Changed_HeightOrWidthight.Raise(event);
}

// Tells whether the camera lies beyond the ends of the back edge, the right floor edge or the
// upright at v1. The corners are first taken through the root's transform, because the camera's
// position is in world space. Without a floor face or a camera there is nothing to compare, and
// the move stands.
bool MeshController::CheckCamareOutOfRange() const {
    if (!g1 || !engine::Camera::main()) return false;
    const engine::Transform* root = g1->transform()->root();
    const engine::Vector3 p1 = root->TransformPoint(v1);
    const engine::Vector3 p2 = root->TransformPoint(v2);
    const engine::Vector3 p3 = root->TransformPoint(v3);
    const engine::Vector3 top = p1 + engine::Vector3{0, vv1.y - v1.y, 0};
    return CalculateObtuseAngle(p2, p3) || CalculateObtuseAngle(p2, p1) || CalculateObtuseAngle(p1, top);
}

// True when the triangle a, b, c, with c the camera, has an obtuse angle at a or b, meaning the
// camera projects outside the edge. For a = (0, 0, 0) and b = (4, 0, 0), a camera at (5, 1, 0)
// gives -4 at b, so true; at (3, 1, 0) the products are 4 and 12, so false. A right angle counts
// as inside.
bool MeshController::CalculateObtuseAngle(engine::Vector3 a, engine::Vector3 b) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 c = camera->transform()->position();
    return engine::Vector3::Dot(a - b, c - b) < 0 || engine::Vector3::Dot(b - a, c - a) < 0;
}

bool MeshController::Ignoring() const {
    if (!b) return true;
    const ZheDang* ui = ZheDang::Instance();
    return ui && ui->CheckGuiRaycastObjects();
}

// Colours the face's second material, so each face needs at least two. A missing face is passed
// over silently, which lets OnTouchUp go through all five unchecked.
void MeshController::SetHighlight(engine::SceneObject* face, engine::Color color) const {
    auto* renderer = face ? face->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    const auto& materials = renderer->materials();
    if (materials.size() < 2) {
        engine::Debug::LogError("MeshController: the face " + face->name + " has no highlight material");
        return;
    }
    materials[1]->SetColor("_Color", color);
}

// Picks the face under the finger. A ray that hits nothing on the layer leaves the controls and
// wallSpace as they were.
void MeshController::OnTouchStart(const engine::gestures::Gesture& gesture) {
    if (Ignoring()) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    const engine::Vector3 at{gesture.position.x, gesture.position.y, 0};
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(at), hit, kFaceRayLength, layer)) return;
    if (const CanvasOverlayEventsController* overlay = Overlay(); overlay && overlay->panal_Controller) {
        engine::Transform* controls = overlay->panal_Controller->transform();
        // Everything is hidden first and "Panel" shown afterwards, since it may be one of these
        // children.
        for (int i = 0; i < controls->childCount(); ++i)
            controls->GetChild(i)->gameObject()->SetActive(false);
        if (engine::SceneObject* panel = overlay->panal_Controller->Find("Panel")) panel->SetActive(true);
        SetPanelImagesHit(*overlay, false);
        if (overlay->panal_StepOne) overlay->panal_StepOne->SetActive(false);
    }
    engine::SceneObject* hitObject = hit.collider->gameObject();
    ggg = hitObject;
    constexpr std::array<WallSpace, 5> sides{WallSpace::Down, WallSpace::Right, WallSpace::Forword,
                                             WallSpace::Left, WallSpace::Up};
    for (WallSpace side : sides) {
        const engine::SceneObject* face = Face(side);
        // Faces are matched by object name and the first match wins, so the five objects need
        // different names.
        if (face && face->name == hitObject->name) {
            wallSpace = side;
            SetHighlight(Face(side), kHighlighted);
            return;
        }
    }
}

void MeshController::OnSwipe(const engine::gestures::Gesture& gesture) {
    if (Ignoring()) return;
    // The gesture's length only decides whether the swipe counts; the distance moved is read from
    // the touch in MoveWalls.
    if (gesture.swipeVector.magnitude() < bbb) MoveWalls(wallSpace);
}

// Ends the drag: the controls return at their new places, the panel's images take hits again and
// the highlight goes from every face, whichever was held.
void MeshController::OnTouchUp(const engine::gestures::Gesture&) {
    if (Ignoring()) return;
    if (const CanvasOverlayEventsController* overlay = Overlay(); overlay && overlay->panal_Controller) {
        engine::Transform* controls = overlay->panal_Controller->transform();
        for (int i = 0; i < controls->childCount(); ++i) {
            engine::SceneObject* control = controls->GetChild(i)->gameObject();
            // A handle takes its place over the moved box before it shows again.
            if (auto* handle = control->GetComponent<UIFollow>()) handle->CalculateWithSide(handle->side);
            control->SetActive(true);
        }
        SetPanelImagesHit(*overlay, true);
        if (overlay->panal_StepOne) overlay->panal_StepOne->SetActive(true);
    }
    // OnTouchStart leaves wallSpace alone when it misses the box, so without this reset a swipe
    // begun beside the box would go on moving the last face.
    wallSpace = WallSpace::None;
    for (engine::SceneObject* face : {g1.get(), g2.get(), g3.get(), g4.get(), g5.get()})
        SetHighlight(face, kPlain);
    if (const CanvasOverlayEventsController* overlay = Overlay(); overlay && overlay->panal_Controller)
        for (ImageDrag* edge : overlay->panal_Controller->GetComponentsInChildren<ImageDrag>(true))
            edge->ShowSign();
}

} // namespace app
