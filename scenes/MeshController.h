#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>

namespace app {

// A face of the room box.
enum class WallSpace { None = 0, Down = 1, Right = 2, Forword = 3, Left = 4, Up = 5 };

// The room box of the photo room set-up: eight corners, five face meshes built from them (the side
// towards the camera stays open), one face dragged at a time with a one-finger swipe. Moves that
// would leave the camera outside the box are taken back; after every move the measure that changed
// is announced (1 height, 2 width, 3 depth). Corners are in the face objects' local space.
class MeshController : public engine::Component {
  public:
    // The stored instance, else the first one in the active scene, else a new object "Singleton of
    // MeshController" with one.
    static MeshController* Instance();

    std::shared_ptr<engine::Material> colorMat; // not used
    // Floor corners: near right, far right, far left, near left.
    engine::Vector3 v1{0, 0, 0};
    engine::Vector3 v2{0, 1, 0};
    engine::Vector3 v3{1, 1, 0};
    engine::Vector3 v4{1, 0, 0};
    // Ceiling corners above v1..v4.
    engine::Vector3 vv1, vv2, vv3, vv4;
    float speed = 1;
    // Box height in scene units, vv1.y - v1.y.
    float high = 2;
    // The face a finger holds; None when none.
    WallSpace wallSpace = WallSpace::None;
    // Face objects: floor, right wall, far wall, left wall, ceiling.
    engine::Ref<engine::SceneObject> g1, g2, g3, g4, g5;
    engine::Color settingcolor = engine::Color::white();
    engine::Color normlecolor = engine::Color::white();
    engine::LayerMask layer = engine::LayerMask::GetMask("Floor", "Wall", "Ceiling");
    // The object the face raycast hit last.
    engine::Ref<engine::SceneObject> ggg;
    // After a face move: 1 height, 2 width, 3 depth.
    engine::Event<int> Changed_HeightOrWidthight;
    // Touch editing of the faces is on.
    bool b = true;
    static inline engine::Ref<MeshController> instance;
    // A swipe frame moves a face only when shorter than this, pixels.
    float bbb = 1000;

    // The highlight colours of a face's second material.
    static constexpr engine::Color kHighlighted{0.6f, 1, 1, 0.3f};
    static constexpr engine::Color kPlain{0.6f, 1, 1, 0};
    // Scene units of a preset box per metre: it counts as this many metres high.
    static constexpr float kPresetHeightMetres = 2.8f;

    // New floor corners and height; rebuilds the five faces. Raises nothing, redraws no outline.
    void CreateNewTypeBox(engine::Vector3 _v1, engine::Vector3 _v2, engine::Vector3 _v3, engine::Vector3 _v4,
                          float _high);
    // Moves one face by the first finger's movement of this frame.
    void MoveWalls(WallSpace side);
    // Builds the face's mesh from four vertices (texture repeated once per metre) and hands it to the
    // face's filter and collider.
    void CreatMesh(engine::SceneObject& face, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                   engine::Vector3 p3);
    // Whether the main camera is not inside the box.
    bool CheckCamareOutOfRange() const;
    // Whether the main camera's foot point on the line through a and b lies outside the segment.
    bool CalculateObtuseAngle(engine::Vector3 a, engine::Vector3 b) const;

    // The face object of a side; none for None.
    engine::SceneObject* Face(WallSpace side) const;
    // The scene scale a box of this height gives (height / 2.8); false, with an error and nothing
    // changed, for a height of 0 or less.
    static bool ApplyPresetScale(float height);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnTouchStart(const engine::gestures::Gesture& gesture);
    void OnSwipe(const engine::gestures::Gesture& gesture);
    void OnTouchUp(const engine::gestures::Gesture& gesture);
    bool Ignoring() const;
    void RebuildFaces();
    void SetHighlight(engine::SceneObject* face, engine::Color color) const;

    std::optional<engine::Event<const engine::gestures::Gesture&>::Id> touchStartHeard, swipeHeard,
        touchUpHeard;
};

} // namespace app
