#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

#include <functional>

namespace app {

// On a slider's handle (the slider's child "Handle Slide Area", then the handle): reports the
// slider's value at the press and at the release, as whole numbers, once the pointer lets go.
class SliderChangedBase : public engine::Component, public engine::IPointerDownHandler {
  public:
    bool down = false;
    // Two levels up, found when the handler starts.
    engine::Ref<engine::Slider> slider;
    int oldval = 0;
    // (value at the press, value at the release)
    std::function<void(int oldValue, int newValue)> valChangedAction;

    void OnPointerDown(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;
    void Update() override;
};

} // namespace app
