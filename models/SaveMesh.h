#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class MeshFilter;
}

namespace app {

// Writes a built mesh with a design layer (submesh 0) and a logo layer (submesh 1) back out as OBJ
// text that names the materials of "design.mtl"; writing that library and saving the text are the
// caller's business.
class SaveMesh : public engine::Component {
  public:
    // Positions multiplied by scale per axis, the texture coordinates of every vertex outside the logo
    // layer tiled and offset by "_MainTex" of the renderer beside the filter, faces in reversed corner
    // order. Empty, with an error, when the filter holds no mesh.
    static std::string MeshToString(const engine::MeshFilter& filter, engine::Vector3 scale);

  protected:
    void Start() override;
};

} // namespace app
