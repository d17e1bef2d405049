#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <memory>

namespace engine {
class AsyncOperation;
}

namespace app {

// The loading veil's count, 0 to 100: it follows the session hub's data percentage, then the held
// scene load, and releases that load once it has shown 100. It moves by at most 1 a frame and
// never goes down, so every percent is shown.
class LoadingPercent : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Slider> slider;
    std::shared_ptr<engine::AsyncOperation> async;
    int curProgressVaule = 0;

    // The count one frame later while following a load at progress p (0 to 1, held at 0.9).
    static int NextCount(int count, float progress);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show();
};

} // namespace app
