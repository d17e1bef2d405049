#pragma once

#include "editing/BrightnessUnit.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "session/OBJFILE.h"
#include "session/ProductItemData.h"
#include "session/ResourceTool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
class Texture2D;
} // namespace engine

namespace app {

// Builds one model unit of a product on the unit object it sits on: its material, its OBJ text
// fetched and turned into meshes under a mesh root (child 0), its picture; then reports once. The
// unit's first mesh (child 0 of the mesh root) stays hidden until the queue shows the product.
class CreateModel : public engine::Component, public BrightnessUnit {
  public:
    // (OBJ file, bad model, bad picture); called at most once, on the main thread, also when the
    // unit object is gone by then.
    using UnitFinish = std::function<void(const std::string& objfile, bool badModel, bool badPicture)>;

    UnitFinish OnUnitFinishCallBack;
    std::shared_ptr<engine::Material> mat;
    ProductItemData data;
    // The colour base of SetBrightness.
    engine::Color oldColor = engine::Color::white();

    void LoadModel(const OBJFILE& unit, UnitFinish callback, const ProductItemData& product);
    void LoadModel(const OBJFILE& unit);
    // material: the name after the material rule; none when the unit named none.
    void IELoadMesh(std::string objfile, std::optional<std::string> material, std::string picfile,
                    float tilingX, float tilingY, engine::Vector3 position, engine::Vector3 rotation,
                    engine::Color color, float hglossval, float rglossval);
    void LoadTex(std::shared_ptr<engine::Texture2D> picture);
    // scale: a brightness percentage; 29 is the default.
    void SetBrightness(std::int32_t scale) override;

    // The renderer of the unit's first mesh; none until the meshes are built.
    engine::MeshRenderer* FirstMesh() const;

  private:
    struct Build;
    // Fetches the file through an agent named role + file; the key goes to next, or, when the unit
    // is gone by then, a bad model (forModel) or a bad picture is reported.
    void Fetch(const std::string& role, const std::string& file, ResourceType kind, int size,
               const ProductItemData* record, void (CreateModel::*next)(const std::string& key),
               bool forModel);
    void OnText(const std::string& key);
    void OnBuilt(engine::SceneObject* meshRoot);
    void OnPicture(const std::string& key);

    std::shared_ptr<Build> build_;
};

} // namespace app
