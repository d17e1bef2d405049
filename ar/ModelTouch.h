#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class SceneObject;
}

namespace app {

// Reports the object under a single finger that has just touched or is moving.
class ModelTouch : public engine::Component {
  public:
    engine::LayerMask layerMask;

    // The run's handlers of the hit object.
    static engine::Event<engine::SceneObject*>& ModelTouchEvent();

  protected:
    void Update() override;
};

} // namespace app
