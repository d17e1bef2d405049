#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace app {

// The full-screen backdrop "Prefabs/ClickToCancle" behind a panel. A tap raises OnBackImageClicked
// and removes the backdrop with whatever stands on it; without subscribers it only blocks taps.
class WarningWindowClicked : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Event<> OnBackImageClicked;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

} // namespace app
