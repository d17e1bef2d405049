/*
 * Hooks itself into the camera's image rendering while enabled. OnEnable sets the material as the
 * camera's effect and registers a callback, which refreshes the material's parameters for each
 * rendered image, so changed fields take effect at the next one. OnDisable undoes both.
 */
#include "devtests/TwirlScripts.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace app {

void TwirlScripts::OnEnable() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_ || !material) {
        engine::Debug::LogError("TwirlScripts: needs a camera on its object and a material");
        return;
    }
    camera_->imageEffect = material;
    const engine::Ref<TwirlScripts> self(this);
    hook_ = camera_->onRenderImage.Add([self] {
        if (self) self->OnRenderImage();
    });
}

void TwirlScripts::OnDisable() {
    if (!camera_) return;
    camera_->onRenderImage.Remove(hook_);
    // Cleared only if it is still this material, so an effect set by someone else stays.
    if (camera_->imageEffect == material) camera_->imageEffect = nullptr;
}

void TwirlScripts::OnRenderImage() {
    material->SetMatrix("_RotationMatrix",
                        engine::Matrix4x4::Rotate(engine::Quaternion::Euler({0, 0, angle})));
    // Centre goes in x and y, radius in z and w.
    material->SetVector("_CenterRadius", {center.x, center.y, radius.x, radius.y});
}

} // namespace app
