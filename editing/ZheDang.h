#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace app {

// On the scene's UI canvas: tells the scene's touch handlers whether the pointer lies over the UI,
// which they then leave alone.
class ZheDang : public engine::Component {
  public:
    // The one of the current scene (the last created), or none.
    static ZheDang* Instance() { return s_instance.get(); }

    // Whether the canvas, or the UI root's canvas over it, has a raycast target under the pointer
    // (Pointer::position).
    bool CheckGuiRaycastObjects() const;

  protected:
    void Awake() override;

  private:
    static inline engine::Ref<ZheDang> s_instance;
};

} // namespace app
