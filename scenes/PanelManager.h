#pragma once

#include "catalogue/ProductPanel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace app {

// Keeps the scene's catalogue panel once it has been made, so that later openings show the same one.
class PanelManager : public engine::Component {
  public:
    // The one started last; empty before it starts and once it has gone with its scene.
    static PanelManager* Instance() { return s_instance.get(); }

    // Empty until the catalogue is first opened.
    engine::Ref<ProductPanel> productPanel;

  protected:
    void Start() override;

  private:
    static inline engine::Ref<PanelManager> s_instance;
};

} // namespace app
