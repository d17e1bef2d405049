#pragma once

#include "engine/core/Component.h"
#include "engine/render/Highlighter.h"

namespace engine {
class SceneObject;
}

namespace app {

// The selection outline of a placed product: the platform's highlighter on the same object, added
// with this component.
class ProductHighlightingController : public engine::Component {
  public:
    // The product's outline; null until the component has woken.
    const engine::Highlighter* ho() const { return GetComponent<engine::Highlighter>(); }

    // Constant cyan outline on, off.
    void HighlightingOn();
    void HighlightingOff();
    // Called once a model unit's meshes are built. The outline takes the product's renderers when it
    // is drawn, so there is no kept list to refresh.
    void ResetHighliting() {}

    // The object's outline, added when it has none. Looked up rather than kept: a copied object has
    // its own.
    static engine::Highlighter& OutlineOf(engine::SceneObject& object);

  protected:
    void Awake() override;
};

} // namespace app
