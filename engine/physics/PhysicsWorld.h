#pragma once

#include "engine/physics/Physics.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Runtime;

// The collision world of the current runtime, made on first use and gone with the runtime (the
// runtime's physics hook owns it). It holds the enabled colliders of active objects and brings
// their poses and shapes up to date before each query and each fixed step; at the fixed step it
// reports trigger contacts that began or ended.
class PhysicsWorld {
  public:
    static PhysicsWorld& Current();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& collider);
    // Contacts of a removed collider end without exit calls.
    void Remove(Collider& collider);

    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

  private:
    struct Impl;
    explicit PhysicsWorld(Runtime& runtime);
    void Step();

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
