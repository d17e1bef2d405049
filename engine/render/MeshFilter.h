#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh its object's renderer draws; copies of the object share the mesh.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
