/*
 * Gives the concrete layouts what they share: collecting the children to place, measuring the
 * inner space and writing a child's rectangle. The end-of-frame call goes to LayoutRebuilder
 * rather than to SetLayout, so nested layouts run in one ordered pass.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::LateUpdate() {
    LayoutRebuilder::RebuildFrom(*this);
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> children;
    const Transform& t = *transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = *t.GetChild(i)->gameObject();
        if (auto* rect = child.GetComponent<RectTransform>(); rect && child.activeSelf())
            children.push_back(rect);
    }
    return children;
}

void LayoutGroup::SetChild(RectTransform& child, Vector2 topLeft, Vector2 size) const {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // anchoredPosition names the pivot, not the corner, and its y points up, hence the minus. With
    // topLeft (10, 20), size (100, 40) and pivot (0.5, 0.5) it becomes (60, -40).
    child.SetAnchoredPosition({topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1 - pivot.y))});
}

Vector2 LayoutGroup::alignment() const {
    const int index = static_cast<int>(childAlignment); // rows of three: upper, middle, lower
    // index / 3 has to stay an integer division. Index 5 is column 2, row 1, which gives (1, 0.5).
    return {static_cast<float>(index % 3) / 2, static_cast<float>(index / 3) / 2};
}

Vector2 LayoutGroup::innerSize() const {
    const Vector2 size = RectTransform::Of(*gameObject()).rect().size();
    return {size.x - static_cast<float>(padding.horizontal()),
            size.y - static_cast<float>(padding.vertical())};
}

} // namespace engine
