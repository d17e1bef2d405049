#include "engine/render/LineRenderer.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <string>

namespace engine {

LineRenderer::LineRenderer(const LineRenderer& other)
    : EnabledList(other), widthMultiplier(other.widthMultiplier), positions_(other.positions_),
      material_(other.material_) {}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3::zero());
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: position " + std::to_string(index) + " is out of range");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)]
                                                 : Vector3::zero();
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    instanced_ = false;
}

Material* LineRenderer::material() {
    if (material_ && !instanced_) {
        material_ = material_->MakeInstance();
        instanced_ = true;
    }
    return material_.get();
}

} // namespace engine
