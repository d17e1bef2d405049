/*
 * Passes ray queries on to the current collision world; the single-hit form takes the front of the
 * sorted full list, so it costs as much as RaycastAll.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    const std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return PhysicsWorld::Current().RaycastAll(ray, maxDistance, layerMask);
}

} // namespace engine
