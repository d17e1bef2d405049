#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace app {

class HighControllerSlider;

// On the height slider's "Slider": while the handle is held the other gestures pause and the
// arrows show; each release records the height change of the selected product once it has loaded.
class HighSliderPointDownUp : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
  public:
    // The widget on the parent, found when the handler starts.
    engine::Ref<HighControllerSlider> highControllerSlider;
    // The value when the handle was pressed.
    int oldval = 0;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;

  private:
    void ShowArrows(bool shown) const;
};

} // namespace app
