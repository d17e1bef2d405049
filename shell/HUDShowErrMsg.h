#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace app {

// The "ErrMsg" toast: a finished text on a background, gone a while after its first frame.
class HUDShowErrMsg : public engine::Component {
  public:
    engine::Ref<engine::Text> Err_text;
    engine::Ref<engine::RectTransform> Background_rect;
    float delay_time = 0;

    void Init(const std::string& ErrMsg, float delay);
    // The background as high as the text plus 5 % of the screen height; shows the text.
    void SetHeight();

  protected:
    void Start() override;
};

} // namespace app
