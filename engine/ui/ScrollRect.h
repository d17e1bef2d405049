#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace engine {

// Moves its content inside the viewport (its own rectangle when none is set) by dragging, on
// the axes that are switched on. The content stays within bounds: a content larger than the view
// always covers it, a smaller one stays inside it. With inertia, a released content goes on at the
// speed it had, slowing by decelerationRate per second, until it stops or meets a bound.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // the part of the speed left after one second

    // Raised with normalizedPosition after each frame in which the content moved, whoever moved it.
    Event<Vector2> onValueChanged;

    // Per axis, 0 with the content's start (left, bottom) at the view's, 1 with its end at the
    // view's end. A content that fits the view reads 1 when it hangs below the view's start,
    // else 0.
    Vector2 normalizedPosition() const;
    // Clamped to 0 .. 1 on each axis.
    void SetNormalizedPosition(Vector2 position);

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    // Ends the movement after a release.
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

  protected:
    void LateUpdate() override;

  private:
    const RectTransform& View() const;
    Rect ContentInView() const;
    // An offset in the view's space, seen in the space the content is placed in.
    Vector2 InContentParent(Vector2 offset) const;
    void MoveContent(Vector2 offset);
    // Returns the correction that was needed.
    Vector2 KeepInBounds();
    void Glide();

    bool dragging_ = false;
    Vector2 dragStart_;
    Vector2 contentStart_;
    std::optional<Vector2> reported_;
    Vector2 velocity_;
};

} // namespace engine
