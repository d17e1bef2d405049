#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace app {

// The catalogue's row of active-filter chips; any chip may be missing from a row.
class Filteritems : public engine::Component {
  public:
    engine::Ref<engine::Button> BtnFunction;
    engine::Ref<engine::Button> BtnBrand;
    engine::Ref<engine::Button> BtnlifeStyle;
    engine::Ref<engine::Button> BtnSearch;
    engine::Ref<engine::Button> BtnBrandAll;

    // The category chip from the query, the others from the filter; then the row is laid out.
    void InitData();

  protected:
    void OnEnable() override;

  private:
    // The chips take their sizes only once drawn, so the row is laid out again a frame later.
    engine::Routine Relayout();
    void Layout();
};

} // namespace app
