#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class Rigidbody;

// Base of the shapes that rays hit and triggers meet. A collider takes part while it is enabled
// and its object active; the collision world reads its transform and shape before each query and
// each fixed step.
class Collider : public Component {
  public:
    // A trigger reports boxes that enter and leave it (OnTriggerEnter/OnTriggerExit on the
    // components of both objects); rays hit it like any other collider.
    bool isTrigger = false;

    // The rigid body on this object or on the nearest ancestor that has one; null without.
    Rigidbody* attachedRigidbody() const;

  protected:
    Collider() = default;
    // Copies take the settings, not the place in the collision world.
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    std::uint64_t order_ = 0; // creation order in the world, which breaks ties between hits
    bool registered_ = false;
};

} // namespace engine
