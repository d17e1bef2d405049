#pragma once

#include "engine/core/Component.h"

namespace engine {

// Base of the controls a user operates; a control that is not interactable ignores the pointer.
class Selectable : public Component {
  public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  protected:
    Selectable() = default;
};

} // namespace engine
