#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

// A panel that slides open and shut with its own toggle, showing the icon of its state.
class ExpandedView : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Image> image_kai;
    engine::Ref<engine::Image> image_guan;
    bool b = true; // open

    void CC(bool open);

  protected:
    void Start() override;
    void Update() override;
};

} // namespace app
