#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <optional>

namespace engine {

class SceneObject;

// The rectangle of a UI element, beside its Transform. Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of the element's own; anchoredPosition is the pivot's offset
// from the anchor point, sizeDelta the size beyond the anchors' span. Canvas units; the root
// canvas maps them onto the pixels it covers (the screen's, or its camera's target's).
//
// The Transform's localPosition follows anchoredPosition: code may move an element through
// either. A write to localPosition is taken over as a new anchoredPosition the next time the
// rectangle is read, and a parent's change of size re-places its children then.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    // The element's RectTransform, added when it has none yet.
    static RectTransform& Of(SceneObject& element);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    // Makes the size along one axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In the element's own space: the pivot at the origin.
    Rect rect() const;
    // World corners, in the pixels the root canvas covers: bottom left, top left, top right, bottom
    // right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The screen point seen in the element's own space (the space of rect()); false when the
    // element's plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& element, Vector2 screenPoint,
                                                   Vector2& localPoint);

  private:
    // Brings the Transform chain from the root canvas down to this element up to date.
    void Sync() const;
    void SyncSelf() const;
    Rect ParentRect() const;
    Vector2 AnchorPoint() const; // where the pivot stands at anchoredPosition zero, parent space

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_;
    // The localPosition last written here; unset until the first read takes over the Transform's.
    mutable std::optional<Vector2> placed_;
};

} // namespace engine
