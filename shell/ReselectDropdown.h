#pragma once

#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

namespace app {

// A dropdown that can report choosing the entry that is already chosen.
class ReselectDropdown : public engine::Dropdown {
  public:
    // Choosing the current entry still raises onValueChanged.
    bool AlwaysCallback = true;

    // Opens the list with every entry switched off and answering to this dropdown.
    void Show() override;

  private:
    void OnSelectItem(engine::Toggle& item);
};

} // namespace app
