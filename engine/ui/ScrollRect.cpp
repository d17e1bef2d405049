/*
 * Turns drags and leftover speed into changes of the content's anchoredPosition, then pushes the
 * content back within bounds. Bounds are compared in the view's space, where ContentInView boxes
 * the content's corners, and InContentParent converts the resulting offsets to the space the
 * content is placed in. LateUpdate closes the frame: it glides when no drag is on, takes the speed
 * from the distance covered since reported_ during one, and raises onValueChanged if the content
 * moved.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The content's start and the part of its length that the view cannot show, on one axis.
float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
    const float hidden = contentSize - viewSize;
    // Also keeps a zero or negative length out of the division. View from 0, 100 long, and content
    // from -50, 300 long: 200 is hidden and the result is 50 / 200 = 0.25.
    if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

// How far the content must move along one axis to stay within bounds.
float Correction(float viewMin, float viewMax, float contentMin, float contentMax) {
    // A larger content may leave no gap and a smaller one may not stick out, so the tests are
    // mirrored. In a view from 0 to 100, content from 20 to 320 and content from 80 to 120 both
    // need -20.
    const bool larger = contentMax - contentMin >= viewMax - viewMin;
    if (larger ? contentMin > viewMin : contentMin < viewMin) return viewMin - contentMin;
    if (larger ? contentMax < viewMax : contentMax > viewMax) return viewMax - contentMax;
    return 0;
}

} // namespace

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    const Rect view = View().rect();
    const Rect c = ContentInView();
    return {Normalized(view.xMin(), view.width, c.xMin(), c.width),
            Normalized(view.yMin(), view.height, c.yMin(), c.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content) return;
    const Rect view = View().rect();
    const Rect c = ContentInView();
    // The inverse of Normalized: 0.25 with 200 hidden puts the content's start 50 before the
    // view's. velocity_ is not touched, so a glide goes on from the new place.
    const auto target = [](float viewMin, float viewSize, float contentSize, float n) {
        return viewMin - std::clamp(n, 0.0f, 1.0f) * (contentSize - viewSize);
    };
    MoveContent({target(view.xMin(), view.width, c.width, position.x) - c.xMin(),
                 target(view.yMin(), view.height, c.height, position.y) - c.yMin()});
}

// From the press, not from where the drag threshold was passed, so the content stays under the finger.
void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!content || !isActiveAndEnabled() ||
        !RectTransform::ScreenPointToLocalPointInRectangle(View(), eventData.pressPosition, dragStart_))
        return;
    dragging_ = true;
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    Vector2 now;
    if (!dragging_ || !content ||
        !RectTransform::ScreenPointToLocalPointInRectangle(View(), eventData.position, now))
        return;
    Vector2 moved = now - dragStart_;
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    // Measured from the start of the drag, not from the last event, so bound corrections do not
    // add up. Content held at a bound leaves it only when the pointer is back where the bound was
    // met.
    content->SetAnchoredPosition(contentStart_ + InContentParent(moved));
    KeepInBounds();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    // With inertia, the speed last measured in LateUpdate stays and feeds Glide.
    if (!inertia) velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    if (!dragging_) Glide();
    const Vector2 at = content->anchoredPosition();
    const float dt = Time::deltaTime();
    // Needs the previous frame's position, so reported_ is replaced last. The first frame has none
    // and yields neither speed nor event.
    if (dragging_ && reported_ && dt > 0) velocity_ = (at - *reported_) / dt;
    if (reported_ && (at.x != reported_->x || at.y != reported_->y))
        onValueChanged.Raise(normalizedPosition());
    // This position was read before the event, so a move made by a handler is reported in the next
    // frame.
    reported_ = at;
}

const RectTransform& ScrollRect::View() const {
    return viewport ? *viewport : RectTransform::Of(*gameObject());
}

Rect ScrollRect::ContentInView() const {
    const Transform& view = *View().transform();
    // The extremes start reversed, so the first corner replaces them all. Rotated content gets its
    // enclosing box.
    float xMin = std::numeric_limits<float>::max(), yMin = xMin;
    float xMax = std::numeric_limits<float>::lowest(), yMax = xMax;
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = view.InverseTransformPoint(corner);
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 ScrollRect::InContentParent(Vector2 offset) const {
    const Vector3 world = View().transform()->TransformVector(offset);
    const Transform* parent = content->transform()->parent();
    return static_cast<Vector2>(parent ? parent->worldToLocalMatrix().MultiplyVector(world) : world);
}

void ScrollRect::MoveContent(Vector2 offset) {
    content->SetAnchoredPosition(content->anchoredPosition() + InContentParent(offset));
}

void ScrollRect::Glide() {
    if (velocity_.x == 0 && velocity_.y == 0) return;
    const float dt = Time::deltaTime();
    // The power makes the slowing independent of frame rate: at 0.135, two half-second steps leave
    // about 0.367 each, together 0.135.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // The decay alone would only approach zero, so speeds below 1 are cut off.
    if (std::abs(velocity_.x) < 1) velocity_.x = 0;
    if (std::abs(velocity_.y) < 1) velocity_.y = 0;
    content->SetAnchoredPosition(content->anchoredPosition() + velocity_ * dt);
    const Vector2 corrected = KeepInBounds();
    // Meeting a bound stops that axis only; the other glides on.
    if (corrected.x != 0) velocity_.x = 0;
    if (corrected.y != 0) velocity_.y = 0;
}

Vector2 ScrollRect::KeepInBounds() {
    const Rect view = View().rect();
    const Rect c = ContentInView();
    Vector2 offset{Correction(view.xMin(), view.xMax(), c.xMin(), c.xMax()),
                   Correction(view.yMin(), view.yMax(), c.yMin(), c.yMax())};
    // An axis that is switched off is neither corrected nor reported as corrected.
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    MoveContent(offset);
    return offset;
}

} // namespace engine
