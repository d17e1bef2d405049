#pragma once

#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

enum class ShadowCastingMode { Off, On };

// Draws the mesh of its object's MeshFilter, submesh i with material i; materials past the last
// submesh draw that submesh again, over it. enabled() says whether it is drawn at all.
class MeshRenderer : public EnabledList<MeshRenderer> {
  public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

    MeshRenderer() = default;
    // A copy shares the materials and makes its own instances when asked for them.
    MeshRenderer(const MeshRenderer& other);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, none when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material (adding the slot when there is none); null clears the slot.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of the first material, made on first access, so that changes
    // touch no other renderer; null when the renderer has no material.
    Material* material();
    // The same for every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Every active and enabled renderer, in the order they were enabled.
    static std::vector<MeshRenderer*> allRenderers() { return Live(); }

  private:
    void MakeInstance(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_; // per slot: the material is this renderer's own copy
};

} // namespace engine
