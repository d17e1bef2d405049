#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <optional>

namespace app {

// Set-up of the editor scene: the stored design's products and their completion, the local draft,
// and the main camera drawing the room into a texture the size of the background picture, with the
// scene state learning which band of the screen shows it.
class InitScene : public engine::Component {
  public:
    // The design's products are complete: they go to the model assembly.
    void LoadingAllProducts();

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    std::optional<engine::Event<>::Id> productsFinished;
};

} // namespace app
