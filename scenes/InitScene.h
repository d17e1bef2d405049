#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

#include <optional>

namespace app {

// Set-up of the editor scene: the stored design's products and their completion, the local draft,
// and the main camera drawing the background picture and the room from the stored pose into a
// texture the size of the picture, shown by `rawImage` in the band of the screen the scene state
// learns.
class InitScene : public engine::Component {
  public:
    engine::Ref<engine::RawImage> rawImage;

    // The design's products are complete: they go to the model assembly.
    void LoadingAllProducts();
    // Applies the scene state's camera pose to the main camera.
    void ConfigCamera();

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    std::optional<engine::Event<>::Id> productsFinished;
};

} // namespace app
