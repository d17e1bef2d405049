/*
 * Declares a selectable element that receives pointer clicks from the event system and exposes an
 * onClick event.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace engine
