#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace app {

// The full-screen backdrop "Prefabs/ClickToCancle" behind a panel. A tap raises OnBackImageClicked
// and removes the backdrop with whatever stands on it; without subscribers it only blocks taps.
class WarningWindowClicked : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Event<> OnBackImageClicked;
    // A line the owner may show on the backdrop, empty at first.
    engine::Ref<engine::Text> warning_text;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

} // namespace app
