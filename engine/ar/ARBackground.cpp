/*
 * Keeps one command buffer attached to this object's camera while enabled and refills it each
 * frame with the session's current picture.
 */
#include "engine/ar/ARBackground.h"

#include "engine/ar/ARSession.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"

namespace engine::ar {

void ARBackground::Awake() {
    buffer_ = std::make_shared<CommandBuffer>();
    buffer_->name = "AR camera picture";
}

void ARBackground::OnEnable() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        Debug::LogError("AR background: no camera on " + std::string(gameObject()->name));
        return;
    }
    camera->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer_);
    // Filled at once, so that the camera does not draw an empty or stale buffer before the next
    // LateUpdate.
    LateUpdate();
}

void ARBackground::OnDisable() {
    if (Camera* camera = GetComponent<Camera>())
        camera->RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer_);
}

void ARBackground::LateUpdate() {
    // Without this the blits would pile up frame after frame; with no session or picture the
    // buffer stays empty.
    buffer_->Clear();
    ARSession* session = ARSession::Instance();
    if (session && session->feed()) buffer_->Blit(session->feed());
}

} // namespace engine::ar
