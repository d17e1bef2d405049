#include "engine/render/Camera.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

} // namespace

Camera* Camera::main() {
    for (const Ref<Camera>& camera : Enabled())
        if (camera && camera->isActiveAndEnabled() && camera->gameObject()->tag == "MainCamera")
            return camera.get();
    return nullptr;
}

void Camera::OnEnable() {
    std::erase_if(Enabled(), [](const Ref<Camera>& camera) { return !camera; });
    Enabled().emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& camera) { return !camera || camera == this; });
}

} // namespace engine
