#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <string>

namespace app {

// An image that shows the built-in sprite of its key in the session's language, the English one
// under the name followed by "-en".
class ExtensionImage : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    std::int32_t language = 0;
    std::string path; // the folder part of the sprite's name, set in the template
    std::string key;

  protected:
    void Awake() override;
};

} // namespace app
