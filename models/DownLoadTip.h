#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace app {

// The download progress fill of a catalogue tile.
class DownLoadTip : public engine::Component {
  public:
    engine::Ref<engine::Image> TipImage;

    // value: the done share, 0 to 1.
    void SetValue(float value);
};

} // namespace app
