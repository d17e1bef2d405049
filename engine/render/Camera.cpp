/*
 * Converts points between world, viewport and screen space, and builds the view and projection
 * matrices the conversions share with drawing. Everything derives on demand from the public
 * fields, the object's pose and the target's size, so no cached value needs refreshing after a
 * change. Screen conversions go through viewport space, and rays start from a viewport point
 * placed on the near plane. Render hands the camera to the current renderer, and the command
 * buffers are stored here by event.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : Live())
        if (camera->gameObject()->tag == "MainCamera") return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = Live();
    // The sort must be stable, so that cameras of equal depth keep their order in the live list.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Rect Camera::pixelRect() const {
    const float width = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float height = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // Both edges are clamped before scaling: on a target 800 wide, a rect from 0.5 to 1.25 gives
    // pixels 400 to 800. The max turns a negative extent into an empty rectangle.
    return Rect::MinMaxRect(x0 * width, y0 * height, std::max(x0, x1) * width, std::max(y0, y1) * height);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // An empty viewport counts as square, which keeps a division by zero out of the projection.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* pose = transform();
    // The pose is inverted with unit scale, so scaling the camera's object does not scale the
    // view. The flip then turns points in front, at positive z, to negative z.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::TRS(pose->position(), pose->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    const float halfWidth = orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                            farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector3 clip = projectionMatrix().MultiplyPoint(view);
    // The projection yields -1 to 1 across the view, remapped here to 0 to 1. z comes from the
    // view point, not from the projected depth, so ViewportToWorldPoint can undo the conversion.
    return {(clip.x + 1) / 2, (clip.y + 1) / 2, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // The half extents of the view at the point's distance.
    const float halfHeight =
        orthographic ? orthographicSize : position.z * std::tan(fieldOfView * Mathf::Deg2Rad / 2);
    const float halfWidth = halfHeight * aspect();
    // At 60 degrees and distance 10 the half height is about 5.77, so y = 0.5 lands on the axis
    // and y = 1 lands 5.77 above it.
    const Vector3 local{(position.x * 2 - 1) * halfWidth, (position.y * 2 - 1) * halfHeight, position.z};
    const Transform* pose = transform();
    return pose->position() + pose->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    // An empty viewport yields 0 on that axis instead of dividing by zero.
    return {pixels.width > 0 ? (position.x - pixels.x) / pixels.width : 0,
            pixels.height > 0 ? (position.y - pixels.y) / pixels.height : 0, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 start = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    // Orthographic rays are parallel; perspective ones fan out from the camera's position through
    // the start.
    if (orthographic) return Ray(start, transform()->forward());
    return Ray(start, start - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() {
    if (Renderer* renderer = Renderer::Current(); renderer && renderer->active())
        renderer->RenderCamera(*this);
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer) commandBuffers_[event].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    // Removes every occurrence of the buffer under this event, even if it was added more than
    // once.
    if (auto found = commandBuffers_.find(event); found != commandBuffers_.end())
        std::erase(found->second, buffer);
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    const auto found = commandBuffers_.find(event);
    return found == commandBuffers_.end() ? std::vector<std::shared_ptr<CommandBuffer>>{} : found->second;
}

} // namespace engine
