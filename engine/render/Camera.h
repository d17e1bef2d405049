#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/EnabledList.h"
#include "engine/render/RenderTexture.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Material;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene from its object's position, looking along its forward axis. It draws to the
// screen unless it has a target texture; cameras draw in depth order, the lowest first.
//
// Screen points are pixels of the camera's target (the texture, else the screen) from its bottom
// left, with z the distance in front of the camera in world units; viewport points are fractions
// of the camera's viewport rectangle, with the same z.
class Camera : public EnabledList<Camera> {
  public:
    std::shared_ptr<RenderTexture> targetTexture;
    float fieldOfView = 60; // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the viewport's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    int cullingMask = ~0; // bit n draws layer n
    float depth = 0;
    Rect rect{0, 0, 1, 1}; // the viewport, in fractions of the target
    // The image-effect hook: once the camera has drawn, its whole target is drawn again through this
    // material, whose shader is one of the renderer's image effects (kTwirl) and reads the picture as
    // "_MainTex"; onRenderImage is raised just before, for the effect's owner to set its parameters.
    std::shared_ptr<Material> imageEffect;
    Event<> onRenderImage;
    // The twirl: "_CenterRadius" (centre x, y, radius x, y in fractions of the picture) and
    // "_RotationMatrix" (the turn at the centre, fading to none at the radius).
    static constexpr const char* kTwirl = "Hidden/Twirl";

    // The first active and enabled camera on an object tagged "MainCamera"; none without one.
    static Camera* main();
    // Every active and enabled camera in drawing order: by depth, then in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // The viewport in pixels of the target, clamped to it.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Viewport width over height.
    float aspect() const;

    // From world space to the camera's, which looks down its -z, as GL expects.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    // Draws the camera into its target now, outside the frame's drawing; nothing without a renderer.
    void Render();

    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    // In the order added.
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;

  private:
    std::map<CameraEvent, std::vector<std::shared_ptr<CommandBuffer>>> commandBuffers_;
};

} // namespace engine
