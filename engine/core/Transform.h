#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy seen
// from the object. World values are derived from the parent chain and kept until the local values,
// the parent or the parent's world values change.
class Transform : public Component {
  public:
    Vector3 localPosition = Vector3::zero();
    Quaternion localRotation = Quaternion::identity();
    Vector3 localScale = Vector3::one();

    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Per-axis world scale, signs included; approximate under skew, as any such reading is.
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 angles) { localRotation = Quaternion::Euler(angles); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Transform* parent() const;
    Transform* root() const;
    // Null makes the object a root of its scene. Refused (with an error) when it would make the
    // object its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const;
    Transform* GetChild(int index) const; // null when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index); // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;

    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const {
        return worldToLocalMatrix().MultiplyPoint3x4(point);
    }
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    // Turns forward towards the point; nothing happens when the point is where the object is.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

  private:
    void Rotate(Quaternion rotation, Space relativeTo);

    // The world values and what they were computed from. The local values are public fields, so a
    // change shows as a difference from the copies here rather than through a setter.
    struct World {
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0; // unique per computation; 0 before the first
        Matrix4x4 matrix;
        Quaternion rotation;
    };
    const World& world() const;
    mutable World world_;
};

} // namespace engine
