#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// The triangles of a mesh, all submeshes, in its object's local space. Rays hit a triangle only
// from the side it faces (clockwise seen from there), as it is drawn. The mesh may be the one a
// MeshFilter holds; changes to it count from the next query or fixed step.
class MeshCollider final : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
