#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

namespace app {

// A slideshow on the UI image of its own object: the right and left arrows step through the
// pictures, wrapping both ways. Without pictures it does nothing.
class Test : public engine::Component {
  public:
    int index = 0;
    // Scene-set.
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    engine::Ref<engine::Image> texture;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show();
};

} // namespace app
