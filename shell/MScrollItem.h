#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace app {

class MScrollRect;

// One entry of a number wheel: its value, shown with the wheel's unit suffix.
class MScrollItem : public engine::Component {
  public:
    engine::Ref<MScrollRect> mParentScroll;
    engine::Ref<engine::Text> t_value;

    std::int32_t Value() const { return value; }
    // A negative value is the wheel's empty row: no text.
    void SetValue(std::int32_t v);
    MScrollItem& setParentScroll(MScrollRect& wheel);

  protected:
    // A copy of the template would otherwise keep the template's label.
    void Awake() override;

  private:
    std::int32_t value = 0;
};

} // namespace app
