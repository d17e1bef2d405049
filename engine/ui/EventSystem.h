#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class Canvas;

// One pointer event, in screen pixels.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;         // movement since the previous event of this press
    float scrollDelta = 0; // wheel movement, for scroll events
};

// Components implement these to receive pointer events. An event goes to the nearest object,
// from the element hit upwards, that has a component implementing its interface.
class IPointerDownHandler {
  public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

  protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
  public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

  protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
  public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

  protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
  public:
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;

  protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
  public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;

  protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
  public:
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;

  protected:
    ~IEndDragHandler() = default;
};

// The selected element's submit (the Return key).
class ISubmitHandler {
  public:
    virtual void OnSubmit() = 0;

  protected:
    ~ISubmitHandler() = default;
};

// The mouse wheel over the element.
class IScrollHandler {
  public:
    virtual void OnScroll(const PointerEventData& eventData) = 0;

  protected:
    ~IScrollHandler() = default;
};

// Turns the pointer (the first touch, else the left mouse button) into UI events each frame.
// A press goes down on what it hits; the release goes up to the same object, and is a click
// when it comes up over the object that handled the press. Moving further than dragThreshold
// pixels begins a drag: the drag handler gets begin, drag and end, and no click follows. The wheel
// scrolls what is under the mouse; Return submits the selected element.
class EventSystem : public Component {
  public:
    static constexpr float dragThreshold = 10;

    // The last one enabled; null when none is.
    static EventSystem* current();

    // Elements with a raycast target under the screen point, topmost first: overlays over
    // camera-space canvases, then by their canvas's sorting order, then in hierarchy order, later
    // siblings and later canvases on top. A camera-space canvas counts only while its camera draws
    // onto the screen.
    static std::vector<SceneObject*> RaycastAll(Vector2 screenPoint);
    // The same within one canvas and the canvases inside it; nothing while the canvas is disabled.
    static std::vector<SceneObject*> RaycastAll(const Canvas& canvas, Vector2 screenPoint);
    // Whether the pointer (first touch, else the mouse) is over an element.
    static bool IsPointerOverGameObject();

    // The selectable element last pressed; a press elsewhere clears it.
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* selected) { selected_ = selected; }

    // Presses and releases at the centre of the element, through the raycast like a real tap.
    // Returns whether the tap reached the element (it was not covered or off-screen).
    bool Click(SceneObject* element);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Press(Vector2 position, int pointer);
    void Move(Vector2 position);
    void Release(Vector2 position);
    PointerEventData EventAt(Vector2 position) const;

    bool pressed_ = false;
    bool dragging_ = false;
    int pointer_ = 0; // finger id, or the mouse, or a Click
    Ref<SceneObject> upTarget_;
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> dragTarget_;
    Ref<SceneObject> selected_;
    Vector2 pressPosition_;
    Vector2 lastPosition_;
};

} // namespace engine
