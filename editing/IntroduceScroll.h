#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

// On a child of the product card: dragging it up moves the card, and the related-goods strip with
// it; released after a short drag both go back to rest, after a longer one the card slides up and
// out. Distances are in the units of the card's parent rect; the rest positions are taken when the
// component is created.
class IntroduceScroll : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
  public:
    // A release closer than this to the press position puts card and strip back at rest.
    static constexpr float kSlideDistance = 100;

    // The related-goods strip; none when the card has none.
    engine::Ref<engine::Transform> followtrans;
    engine::Vector3 uiPosition;
    engine::Vector3 foluiPosition;
    engine::Vector2 pointPosition;
    engine::Vector3 oldposition;
    engine::Vector3 fololdposition;
    // The card's parent; none when that is no rect, and drags are then ignored.
    engine::Ref<engine::RectTransform> parentRect;
    bool isplaying = false;
    // Screen pixels per unit of a 2048-wide UI.
    float scale = 1;

    // Slides the card up and out, the strip rising to mid-screen.
    void PlayAnim();
    // Slides the card back down to height 0, the strip back below.
    void PlayAnim1();

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    // A slide cut short by hiding the card must not block the next opening's drags.
    void OnDisable() override { isplaying = false; }

  private:
    engine::Transform* Card() const { return transform()->parent(); }
    // The screen height in units of a 2048-wide UI.
    float UnitHeight() const;
    engine::Routine Move();
    engine::Routine Move1();
    // Eases card and strip toward their targets, a fifth of the way each frame, then puts them there.
    engine::Routine Slide(engine::Vector3 cardTarget, engine::Vector3 stripTarget);
    bool ToParent(engine::Vector2 screenPoint, engine::Vector2& local) const;
};

} // namespace app
