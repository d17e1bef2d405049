#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Camera;

// Where a root canvas is drawn: over the screen, or by its camera into the camera's view, at
// planeDistance in front of it.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// A UI surface. A root canvas (one without a canvas above it) covers the pixels it is drawn on -
// the screen for an overlay, its camera's viewport in the camera's target for a camera-space
// canvas - and is laid out for a reference width of 2048 units whatever their size: canvas units
// = pixels × 2048 ÷ their width. Elements take the sorting order of their nearest canvas; a
// higher order lies on top. Nested canvases take their layout from the root's.
class Canvas : public Component {
  public:
    static constexpr float referenceWidth = 2048;

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera that draws a ScreenSpaceCamera canvas (nothing draws it while that camera is off);
    // without one it is drawn as an overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    // The camera that draws the canvas: worldCamera in ScreenSpaceCamera mode; null for an overlay.
    Camera* camera() const;
    // The pixels a root canvas covers: its camera's viewport in the camera's target, or the screen.
    Rect pixelRect() const;
    // Pixels per canvas unit of a root canvas.
    float scaleFactor() const;
    // A root canvas's size in canvas units.
    Vector2 size() const;

    bool isRootCanvas() const;
    // Enabled root canvases in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
