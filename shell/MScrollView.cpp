/*
 * Stacks blocks on waking, then watches the scroll position to ask for more at the bottom. Two
 * flags guard that question: a drag sets _ismoved and the answer of OnScrollEnd sets Enable, so a
 * refusal ends the asking until Enable is set again. Start subscribes to the movement and
 * OnDestroy takes the same subscription back.
 */
#include "shell/MScrollView.h"

#include "engine/core/SceneObject.h"
#include "shell/BaseScroolViewItem.h"

namespace app {

void MScrollView::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    ChangeContont();
}

void MScrollView::Start() {
    if (!scrollRect) return;
    const engine::Ref<MScrollView> self(this);
    listening_ = scrollRect->onValueChanged.Add([self](engine::Vector2 position) {
        if (self) self->OnMoved(position);
    });
}

void MScrollView::OnDestroy() {
    if (scrollRect) scrollRect->onValueChanged.Remove(listening_);
}

void MScrollView::ChangeContont() {
    if (!needCalcult || !scrollRect || !scrollRect->content) return;
    engine::Transform& content = *scrollRect->content->transform();
    float sum = 0;
    for (int i = 0; i < content.childCount(); ++i) {
        engine::Transform& child = *content.GetChild(i);
        // Moved before its own height is added: heights 100, 60 and 40 shift the children by 0,
        // 100 and 160 and make the content 200 high.
        child.localPosition.y -= sum;
        if (const auto* block = child.gameObject()->GetComponent<BaseScroolViewItem>()) sum += block->height;
    }
    scrollRect->content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, sum);
}

void MScrollView::OnBeginDrag(const engine::PointerEventData&) {
    _ismoved = true;
}

void MScrollView::OnMoved(engine::Vector2 position) {
    if (position.y <= 0 && _ismoved && Enable) {
        // Off before the call, so a movement caused inside OnScrollEnd does not ask again.
        Enable = false;
        if (OnScrollEnd) {
            Enable = OnScrollEnd(*scrollRect);
            _ismoved = false;
        }
    }
    if (OnScrollOverLimit && scrollRect->content)
        OnScrollOverLimit(scrollRect->content->transform()->localPosition.y >= limit);
}

} // namespace app
