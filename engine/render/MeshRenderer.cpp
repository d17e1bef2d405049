/*
 * Holds a renderer's materials and swaps a shared one for a private copy when it is first asked
 * for. materials_ and instanced_ run in parallel, so whatever changes the length of one must
 * change the other.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

// The flags start false even for the source's own instances, since the two renderers now share
// them.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : EnabledList(other), shadowCastingMode(other.shadowCastingMode), materials_(other.materials_),
      instanced_(other.materials_.size(), false) {}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    instanced_.front() = false;
}

void MeshRenderer::MakeInstance(std::size_t slot) {
    // An empty slot stays unmarked, and a slot already copied is kept, so earlier changes to it
    // survive.
    if (instanced_[slot] || !materials_[slot]) return;
    materials_[slot] = materials_[slot]->MakeInstance();
    instanced_[slot] = true;
}

Material* MeshRenderer::material() {
    if (materials_.empty()) return nullptr;
    MakeInstance(0);
    return materials_.front().get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (std::size_t slot = 0; slot < materials_.size(); ++slot)
        MakeInstance(slot);
    return materials_;
}

} // namespace engine
