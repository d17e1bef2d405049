#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace app {

// A vertical list on a scroll view that stacks its blocks by their heights and tells its owner
// when the user has scrolled to the bottom, for paging.
class MScrollView : public engine::Component, public engine::IBeginDragHandler {
  public:
    // Asked at the bottom after a drag; the answer re-arms the end detection.
    std::function<bool(engine::ScrollRect&)> OnScrollEnd;
    float limit = 0;
    // Told on every movement whether the content's y has reached limit.
    std::function<void(bool)> OnScrollOverLimit;
    bool Enable = true;
    bool needCalcult = true;

    // Moves each child of the content down by the heights of the blocks before it and makes the
    // content as high as all of them. Relative to where the children stand: a second call moves
    // them again.
    void ChangeContont();

    void OnBeginDrag(const engine::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnMoved(engine::Vector2 position);

    engine::Ref<engine::ScrollRect> scrollRect;
    bool _ismoved = false;
    engine::Event<engine::Vector2>::Id listening_ = 0;
};

} // namespace app
