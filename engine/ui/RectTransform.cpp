/*
 * Works out an element's rectangle from its parent's and keeps anchoredPosition_ and the
 * Transform's localPosition in step. Sizes are not stored but computed up the parent chain on each
 * call, while positions are settled by Sync, which runs SyncSelf from the outermost element down.
 * placed_, the position last written, tells a move made through the Transform from a shift of the
 * anchor point. Setters therefore sync before changing a field, so that a pending move is measured
 * against the old anchors and pivot.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Looks one level up only: below a plain Transform an element has no parent rectangle, even if a
// RectTransform stands higher, and Sync's chain ends there too.
const RectTransform* ParentOf(const RectTransform& element) {
    const Transform* up = element.transform()->parent();
    return up ? up->GetComponent<RectTransform>() : nullptr;
}

// The element's canvas when it is a root canvas; null otherwise.
const Canvas* RootCanvas(const RectTransform& element) {
    const Canvas* canvas = element.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Vector2 Lerp(Vector2 from, Vector2 to, Vector2 t) {
    return {from.x + (to.x - from.x) * t.x, from.y + (to.y - from.y) * t.y};
}

} // namespace

RectTransform& RectTransform::Of(SceneObject& element) {
    if (auto* existing = element.GetComponent<RectTransform>()) return *existing;
    return *element.AddComponent<RectTransform>();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Sync();
    anchorMin_ = anchor;
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Sync();
    anchorMax_ = anchor;
}

void RectTransform::SetPivot(Vector2 pivot) {
    Sync();
    pivot_ = pivot;
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Sync();
    sizeDelta_ = sizeDelta;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Sync();
    anchoredPosition_ = position;
    // Writes localPosition at once; the other setters leave that to the next sync.
    SyncSelf();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const Vector2 parentSize = ParentRect().size();
    // rect() adds the anchors' span, so it is taken off here: size 300 in a parent 400 wide with
    // anchors 0 and 0.5 gives a sizeDelta of 100.
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

Rect RectTransform::rect() const {
    Vector2 size;
    // A root canvas takes its size from the canvas; its anchors and sizeDelta play no part.
    if (const Canvas* root = RootCanvas(*this))
        size = root->size();
    else
        size = Vector2::Scale(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-Vector2::Scale(pivot_, size), size};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    const Rect r = rect();
    const Transform& t = *transform();
    return {t.TransformPoint(Vector2(r.xMin(), r.yMin())), t.TransformPoint(Vector2(r.xMin(), r.yMax())),
            t.TransformPoint(Vector2(r.xMax(), r.yMax())), t.TransformPoint(Vector2(r.xMax(), r.yMin()))};
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& element, Vector2 screenPoint,
                                                       Vector2& localPoint) {
    element.Sync();
    const Transform& t = *element.transform();
    // The screen looks along +z onto the element's plane.
    const Vector3 normal = t.forward();
    // normal.z is the divisor below. On this return localPoint is left unchanged.
    if (std::abs(normal.z) < 1e-6f) return false;
    const Vector3 origin{screenPoint.x, screenPoint.y, 0};
    const float along = Vector3::Dot(t.position() - origin, normal) / normal.z;
    const Vector3 hit = origin + Vector3::forward() * along;
    localPoint = static_cast<Vector2>(t.InverseTransformPoint(hit));
    return true;
}

void RectTransform::Sync() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* element = this; element; element = ParentOf(*element))
        chain.push_back(element);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncSelf();
}

void RectTransform::SyncSelf() const {
    Transform& t = *transform();
    // A root canvas follows the pixels it covers, so positions and scales written to its Transform
    // are overwritten here.
    if (const Canvas* root = RootCanvas(*this)) {
        const Rect pixels = root->pixelRect();
        t.SetPosition(pixels.position() + Vector2::Scale(pivot_, pixels.size()));
        const float scale = root->scaleFactor();
        t.localScale = {scale, scale, scale};
        return;
    }
    const Vector2 local = static_cast<Vector2>(t.localPosition);
    // Exact comparison works because placed_ holds the very values written below. If 40 was
    // written, 55 is found and the anchor point is 10, anchoredPosition_ becomes 45.
    if (!placed_ || local.x != placed_->x || local.y != placed_->y)
        anchoredPosition_ = local - AnchorPoint(); // moved through its Transform
    // If only the anchor point moved, say from 10 to 30, anchoredPosition_ stays and localPosition
    // moves by 20. The z coordinate is left alone.
    const Vector2 wanted = AnchorPoint() + anchoredPosition_;
    t.localPosition.x = wanted.x;
    t.localPosition.y = wanted.y;
    placed_ = wanted;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentOf(*this);
    return parent ? parent->rect() : Rect{};
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    // With a parent from x = -200, 400 wide, anchors 0 and 1 and pivot 0.25, the point is -200 +
    // 400 * 0.25 = -100.
    return parent.position() + Vector2::Scale(parent.size(), Lerp(anchorMin_, anchorMax_, pivot_));
}

} // namespace engine
