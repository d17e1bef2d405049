/*
 * Derives world values from local ones along the parent chain and edits the hierarchy. A world
 * read first brings the ancestors up to date, then reuses the cached result if neither the local
 * fields nor the parent's stamp changed, so writing a public local field needs no notification.
 * World-space setters convert through the parent and store local values only. Parent links and
 * sibling order live in the scene objects, and the hierarchy methods here work on those lists
 * directly.
 */
#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The per-axis scale left in a matrix once the given rotation is taken out of it.
Vector3 ScaleOf(const Matrix4x4& matrix, Quaternion rotation) {
    // For a matrix built as rotation times scale, undoing the rotation leaves the scale on the
    // diagonal. Reading it there keeps signs, so a scale of -2 stays -2, where a column length
    // would give 2. Under skew the off-diagonal part is dropped.
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * matrix;
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

// Local rotation and scale that reproduce `relative` (the parent's world-to-local matrix times
// the world matrix). The rotation the parent chain implies is kept when it fits; under mirroring
// parents it may not, and the matrix is taken apart instead, so what is seen stays put.
void Decompose(const Matrix4x4& relative, Quaternion implied, Quaternion& rotation, Vector3& scale) {
    // What remains is a pure scale only if the implied rotation fits; any off-diagonal entry
    // measures how far it does not.
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(implied)) * relative;
    float offDiagonal = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (row != col) offDiagonal = std::max(offDiagonal, std::abs(unrotated(row, col)));
    scale = {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
    // The floor keeps the tolerance above zero when all three scales are zero. The test is
    // relative to size: at a largest scale of 100, off-diagonal entries up to 0.01 still pass as
    // rounding.
    const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z), 1e-6f});
    if (offDiagonal <= 1e-4f * size) {
        rotation = implied;
        return;
    }
    // The columns are the images of the local axes, so their lengths give the scale and their
    // directions the rotation.
    const Vector3 x{relative(0, 0), relative(1, 0), relative(2, 0)};
    const Vector3 y{relative(0, 1), relative(1, 1), relative(2, 1)};
    const Vector3 z{relative(0, 2), relative(1, 2), relative(2, 2)};
    scale = {x.magnitude(), y.magnitude(), z.magnitude()};
    // Lengths carry no sign, so a mirrored matrix, seen by its negative determinant, gets its flip
    // put on x. The rotation is then built from y and z alone and needs no correction.
    if (Vector3::Dot(Vector3::Cross(x, y), z) < 0) scale.x = -scale.x;
    rotation = Quaternion::LookRotation(z / scale.z, y / scale.y);
}

// Stamps of the world values: unique, so that a parent seen again (or one at a reused address) is never
// mistaken for the one the values were computed under.
std::uint64_t lastStamp = 0;

// Exact on purpose: with a tolerance, a small edit of a local field would leave stale world values
// in use.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace

const Transform::World& Transform::world() const {
    const Transform* up = parent();
    // The parent is refreshed before its stamp is compared below. If a parent at stamp 7 moves and
    // is recomputed as 12, a child that remembers 7 sees the difference and recomputes too, and so
    // on down the chain.
    const World* above = up ? &up->world() : nullptr;
    const bool fresh = world_.stamp != 0 && Same(world_.localPosition, localPosition) &&
                       Same(world_.localRotation, localRotation) && Same(world_.localScale, localScale) &&
                       world_.parent == up && world_.parentStamp == (above ? above->stamp : 0);
    if (fresh) return world_;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The initialisers follow the field order of World. The stamp is incremented before use, so
    // the first one is 1 and 0 keeps its meaning of not yet computed.
    world_ = World{localPosition,
                   localRotation,
                   localScale,
                   up,
                   above ? above->stamp : 0,
                   ++lastStamp,
                   above ? above->matrix * local : local,
                   above ? above->rotation * localRotation : localRotation};
    return world_;
}

Vector3 Transform::position() const {
    // Only the parent's matrix matters here, since an object's own rotation and scale do not move
    // its origin.
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* up = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    localPosition = up ? up->InverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    return world().rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* up = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left. With a
    // parent turned 30 degrees, a wanted 90 about the same axis is stored as 60.
    localRotation = up ? Quaternion::Inverse(up->rotation()) * rotation : rotation;
}

Vector3 Transform::lossyScale() const {
    return ScaleOf(localToWorldMatrix(), rotation());
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return world().matrix;
}

Transform* Transform::parent() const {
    const SceneObject* above = gameObject()->parent_;
    return above ? above->transform() : nullptr;
}

Transform* Transform::root() const {
    const SceneObject* top = gameObject();
    while (top->parent_)
        top = top->parent_;
    return top->transform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = *gameObject();
    SceneObject* target = parent ? parent->gameObject() : nullptr;
    // Setting the current parent again changes nothing, not even the sibling order.
    if (target == self.parent_ || self.destroyed()) return;
    // The walk starts at the target itself, so it catches both self-parenting and a move under a
    // descendant. Such a loop would make the upward walks in world() and root() endless.
    for (const SceneObject* above = target; above; above = above->parent_) {
        if (above == &self) {
            Debug::LogError("SetParent: \"" + self.name +
                            "\" cannot become a child of itself or of its descendant");
            return;
        }
    }
    // These are read before the relink, because each of them depends on the old parent chain.
    const Matrix4x4 world = localToWorldMatrix();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const bool wasActive = self.activeInHierarchy();
    Scene& scene = self.scene();

    auto& siblings = self.Siblings();
    const auto at =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &self; });
    // This copy of the owning pointer keeps the object alive between leaving the old list and
    // entering the new one.
    auto keep = *at;
    siblings.erase(at);
    self.parent_ = target;
    if (target) {
        target->children_.push_back(std::move(keep));
    } else {
        self.scene_ = &scene;
        scene.roots_.push_back(std::move(keep));
    }

    if (worldPositionStays) {
        // The order matters: SetRotation leaves in localRotation the rotation the new parent
        // implies, and Decompose takes that as its starting point before it writes rotation and
        // scale. An object of world scale 2 put under an unrotated parent of scale 4 ends with
        // local scale 0.5. Without worldPositionStays the local values are kept and the object may
        // jump on screen.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Decompose(parent ? parent->worldToLocalMatrix() * world : world, localRotation, localRotation,
                  localScale);
    }
    // A move between an active and an inactive parent can change the object's effective state, and
    // only then is the subtree refreshed.
    if (wasActive != self.activeInHierarchy()) self.RefreshTree();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = gameObject()->Siblings();
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& o) { return o.get() == gameObject(); });
    return static_cast<int>(at - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = gameObject()->Siblings();
    const int last = static_cast<int>(siblings.size()) - 1;
    const auto from = siblings.begin() + GetSiblingIndex();
    auto keep = *from;
    siblings.erase(from);
    // The index counts positions after the removal. Of 4 siblings, index 9 is clamped to 3, which
    // is the end of the 3 that remain.
    siblings.insert(siblings.begin() + std::clamp(index, 0, last), std::move(keep));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = gameObject()->Find(path);
    return found ? found->transform() : nullptr;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection rotates without scaling, so a Self translation of length 1 moves one
    // world unit whatever the object's scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Quaternion rotation, Space relativeTo) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    if (relativeTo == Space::Self)
        localRotation = localRotation * rotation;
    else
        SetRotation(rotation * this->rotation());
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
    Rotate(Quaternion::Euler(eulerAngles), relativeTo);
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    Rotate(Quaternion::AngleAxis(angle, axis), relativeTo);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // The offset from the point is turned and added back: an object at x = 3 turned 180 degrees
    // about a vertical axis through x = 1 lands at x = -1. Its rotation then gets the same turn,
    // so it keeps the same side towards the point.
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - position();
    // The limit is on the squared length, so it means a distance of a millionth of a unit, below
    // which no direction can be told.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

} // namespace engine
