/*
 * Runs the layout components of a subtree in two walks: fitters first, so that sizes are known,
 * then groups, which place children using them. RebuildFrom is the gate for the end-of-frame
 * calls: it lets one component per outermost layout element start the walks and turns the others
 * away. Disabled components count neither as layouts to run nor as outer layouts.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <class T> T* Enabled(const SceneObject& element) {
    for (T* component : element.GetComponents<T>())
        if (component->enabled()) return component;
    return nullptr;
}

bool IsLayout(const Component& component) {
    return dynamic_cast<const LayoutGroup*>(&component) || dynamic_cast<const ContentSizeFitter*>(&component);
}

const Component* FirstLayout(const SceneObject& element) {
    for (const Component* component : element.GetComponents<Component>())
        if (component->enabled() && IsLayout(*component)) return component;
    return nullptr;
}

template <class Visit> void ForActive(SceneObject& element, bool childrenFirst, const Visit& visit) {
    // An inactive element hides its whole subtree from the walk, including descendants that are
    // active themselves.
    if (!element.activeSelf()) return;
    if (!childrenFirst) visit(element);
    const Transform& t = *element.transform();
    for (int i = 0; i < t.childCount(); ++i)
        ForActive(*t.GetChild(i)->gameObject(), childrenFirst, visit);
    if (childrenFirst) visit(element);
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
    SceneObject& root = *layoutRoot.gameObject();
    // Children first, so an inner fitter has set its size before an outer one runs.
    ForActive(root, true, [](SceneObject& element) {
        if (ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(element)) {
            fitter->SetLayoutHorizontal();
            fitter->SetLayoutVertical();
        }
    });
    // Parents first: placing a child through SetChild also sets its size, and the child's own
    // group must work in that final rectangle.
    ForActive(root, false, [](SceneObject& element) {
        if (LayoutGroup* group = Enabled<LayoutGroup>(element)) group->SetLayout();
    });
}

Vector2 LayoutRebuilder::PreferredSize(const SceneObject& element) {
    Vector2 size;
    if (const LayoutGroup* group = Enabled<LayoutGroup>(element))
        size = group->preferredSize();
    else if (const Text* text = Enabled<Text>(element))
        size = {text->preferredWidth(), text->preferredHeight()};
    // The axes are replaced separately: a text of 80 by 20 with preferredWidth 120 and
    // preferredHeight 0 asks for 120 by 20.
    if (const LayoutElement* asked = Enabled<LayoutElement>(element)) {
        if (asked->preferredWidth > 0) size.x = asked->preferredWidth;
        if (asked->preferredHeight > 0) size.y = asked->preferredHeight;
    }
    return size;
}

void LayoutRebuilder::RebuildFrom(const Component& layout) {
    SceneObject& element = *layout.gameObject();
    if (FirstLayout(element) != &layout) return;
    // The walk goes all the way up, since a layout may sit above ancestors that have none. That
    // outer layout's own pass reaches this element.
    for (const Transform* up = element.transform()->parent(); up; up = up->parent())
        if (FirstLayout(*up->gameObject())) return;
    ForceRebuildLayoutImmediate(RectTransform::Of(element));
}

} // namespace engine
