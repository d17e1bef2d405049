/*
 * Enters a collider into the collision world when enabled, takes it out when disabled, and finds
 * its rigid body by climbing the transform parents.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* at = transform(); at; at = at->parent())
        if (auto* body = at->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    // Checked first, as Current() may create a world.
    if (registered_) PhysicsWorld::Current().Remove(*this);
}

} // namespace engine
