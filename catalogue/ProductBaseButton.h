#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace app {

// A filter chip: a text on a background, painted selected or not.
class ProductBaseButton : public engine::Component {
  public:
    engine::Ref<engine::Text> lname;
    engine::Ref<engine::Image> limage;

    void SetStatus(bool selected);

  protected:
    // Binds the chip's own button to onClick. A copied button carries its original's listeners,
    // which would tap the original chip, so they are dropped first.
    void BindButton(std::function<void()> onClick);
    // Takes the text child "lname" and shows value on it, cut to fit.
    void ShowName(const std::string& value);
};

} // namespace app
