#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace app {

// A toast with a finished text, placed at a local position; it goes after its time unless told
// to stay.
class WarningMessage : public engine::Component {
  public:
    static WarningMessage* Show(const std::string& contont, engine::Transform* parent,
                                engine::Vector3 positon, bool isDestroy, float destroyTime,
                                std::function<void()> action);

    // Whether a toast has been opened since the last one went away.
    static inline bool showing = false;

    engine::Ref<engine::Text> Text_Contont;
    bool _isDestroy = true;
    float _destroyTime = 1;
    std::function<void()> _callback;
    engine::Vector3 _position;

  protected:
    void OnDestroy() override;
};

} // namespace app
