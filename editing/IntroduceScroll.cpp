/*
 * Turns a vertical drag into movement of the parent card and the strip that follows it. The press
 * stores both positions, the drag offsets them from there, and the release either restores the
 * rest positions or starts a slide. The isplaying flag keeps drags and further slides out until
 * the running slide ends or the component is disabled.
 */
#include "editing/IntroduceScroll.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

namespace app {

void IntroduceScroll::Awake() {
    // A screen of 1024 x 768 pixels gives 0.5, and UnitHeight then returns 1536.
    scale = static_cast<float>(engine::Screen::width()) / 2048.0f;
    if (engine::Transform* card = Card()) {
        oldposition = card->localPosition;
        if (engine::Transform* parent = card->parent())
            parentRect = parent->gameObject()->GetComponent<engine::RectTransform>();
    }
    // Half the unit width across and half a screen height below zero: (1024, -768, 0) for a unit
    // height of 1536.
    fololdposition = {1024, -UnitHeight() * 0.5f, 0};
}

float IntroduceScroll::UnitHeight() const {
    return static_cast<float>(engine::Screen::height()) / scale;
}

bool IntroduceScroll::ToParent(engine::Vector2 screenPoint, engine::Vector2& local) const {
    return parentRect &&
           engine::RectTransform::ScreenPointToLocalPointInRectangle(*parentRect, screenPoint, local);
}

void IntroduceScroll::OnPointerDown(const engine::PointerEventData& eventData) {
    if (engine::Transform* card = Card()) uiPosition = card->localPosition;
    if (followtrans) foluiPosition = followtrans->localPosition;
    ToParent(eventData.position, pointPosition);
}

void IntroduceScroll::OnDrag(const engine::PointerEventData& eventData) {
    engine::Vector2 local;
    engine::Transform* card = Card();
    if (isplaying || !card || !ToParent(eventData.position, local)) return;
    const engine::Vector2 d = local - pointPosition;
    // At or below the press point the card keeps its last place.
    if (d.y <= 0) return;
    // Measured from the position at the press, so repeated drag events do not add up.
    card->localPosition = {card->localPosition.x, uiPosition.y + d.y, 0};
    if (followtrans) followtrans->localPosition = {followtrans->localPosition.x, foluiPosition.y + d.y, 0};
}

void IntroduceScroll::OnPointerUp(const engine::PointerEventData&) {
    engine::Transform* card = Card();
    if (!card || isplaying) return;
    if (engine::Vector3::Distance(card->localPosition, uiPosition) < kSlideDistance) {
        card->localPosition = oldposition;
        if (followtrans) followtrans->localPosition = fololdposition;
        return;
    }
    PlayAnim();
}

void IntroduceScroll::PlayAnim() {
    if (isplaying) return;
    isplaying = true;
    StartRoutine(Move());
}

void IntroduceScroll::PlayAnim1() {
    if (isplaying) return;
    isplaying = true;
    StartRoutine(Move1());
}

engine::Routine IntroduceScroll::Move() {
    // A plain function, not a coroutine: the targets are worked out once, before the slide starts,
    // and x is kept.
    const engine::Transform* card = Card();
    const float x = card ? card->localPosition.x : 0;
    const float stripX = followtrans ? followtrans->localPosition.x : 0;
    return Slide({x, UnitHeight(), 0}, {stripX, UnitHeight() * 0.5f, 0});
}

engine::Routine IntroduceScroll::Move1() {
    const engine::Transform* card = Card();
    const float x = card ? card->localPosition.x : 0;
    const float stripX = followtrans ? followtrans->localPosition.x : 0;
    return Slide({x, 0, 0}, {stripX, -UnitHeight() * 0.5f, 0});
}

engine::Routine IntroduceScroll::Slide(engine::Vector3 cardTarget, engine::Vector3 stripTarget) {
    // Each frame covers a fifth of what is left, 1000 to 800 to 640, so the target is never quite
    // reached: the loop stops within 5 units, after about 24 frames here, and the rest is set
    // directly. The card is fetched anew after each wait because it may be gone by then.
    while (Card() && engine::Vector3::Distance(Card()->localPosition, cardTarget) > 5) {
        Card()->localPosition = engine::Vector3::Lerp(Card()->localPosition, cardTarget, 0.2f);
        if (followtrans)
            followtrans->localPosition = engine::Vector3::Lerp(followtrans->localPosition, stripTarget, 0.2f);
        co_await engine::NextFrame{};
    }
    if (Card()) Card()->localPosition = cardTarget;
    if (followtrans) followtrans->localPosition = stripTarget;
    isplaying = false;
}

} // namespace app
