#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace app {

// Builds a floor, three walls and a top as flat meshes from four floor corners and a height when
// it starts; g6's mesh tries out the second texture coordinates.
class fffff : public engine::Component {
  public:
    // Scene-set: g1 floor, g2 to g4 walls, g5 top, g6 the texture-coordinate test; each with a mesh
    // holder and a mesh collider.
    engine::Ref<engine::SceneObject> g1, g2, g3, g4, g5, g6;
    engine::Vector3 v1{0, 0, 0}, v2{0, 1, 0}, v3{1, 1, 0}, v4{1, 0, 0};
    // The raised corners.
    engine::Vector3 vv1, vv2, vv3, vv4;
    float high = 4;
    std::shared_ptr<engine::Material> mat1, mat2;

    // One flat quad on the object's mesh holder and mesh collider, with second texture
    // coordinates that repeat per unit of length. Four vertices; others are refused with an error.
    void CreatMesh(engine::SceneObject* object, const std::vector<engine::Vector3>& vertices);

    // The fan (0, i + 2, i + 1) over n vertices.
    static std::vector<std::uint32_t> FanTriangles(std::size_t n);

  protected:
    void Start() override;
};

} // namespace app
