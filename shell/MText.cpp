/*
 * Copies a label's current rectangle size to another element each time SetEffectObjectSize is
 * called; Start only looks up the label.
 */
#include "shell/MText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace app {

void MText::Start() {
    text = GetComponent<engine::Text>();
}

void MText::SetEffectObjectSize() {
    // Without a label or an element to resize, the call does nothing.
    if (!text || !widthChangeEffectObject) return;
    const engine::Vector2 size = text->rectTransform().rect().size();
    engine::RectTransform& follower = engine::RectTransform::Of(*widthChangeEffectObject);
    follower.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    follower.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

} // namespace app
