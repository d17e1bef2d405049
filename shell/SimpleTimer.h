#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace app {

// A one-shot countdown on its own scene object: fires its action once, in the first frame in which
// the time is used up. It goes away with its scene.
class SimpleTimer : public engine::Component {
  public:
    // A new object "SimpleTimer" in the active scene, carrying the timer.
    static SimpleTimer* Create();

    // (Re)starts the countdown at t seconds; Begin(0) fires in the next frame.
    void Begin(float t);
    // Ends the countdown without firing.
    void Stop();
    // The one action, replacing any earlier one.
    void SetEvent(std::function<void()> action);
    // Seconds left.
    float time() const { return curQUpTime; }

  protected:
    void Update() override;

  private:
    std::function<void()> OnEvent;
    float curQUpTime = 0;
    bool needUpTime = false;
};

} // namespace app
