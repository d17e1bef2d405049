#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <any>
#include <cstddef>
#include <functional>

namespace Nubo {

// Carries work from any thread to the main thread: actions, and calls whose result the posting
// thread waits for. One action and one call-with-result run per frame, outside the lock.
class MainThreadEventPoster : public engine::Component {
  public:
    using Action = std::function<void()>;
    using ReturnFunc = std::function<std::any()>;

    // The poster under the framework root; the calling thread becomes the main thread. A second
    // call returns the existing poster.
    static MainThreadEventPoster* Create();

    // Queues the action and returns at once; any thread.
    static void PostEvent(Action action);
    // The function's result, computed on the main thread: at once when called there, otherwise
    // after waiting for the frame that runs it. Empty, with an error logged, when the function
    // throws or when there is no poster to run it.
    static std::any PostEventReturn(ReturnFunc func);
    // Calls-with-result still waiting for the main thread.
    static std::size_t WaitingCallCount();

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    static inline engine::Ref<MainThreadEventPoster> s_instance;
};

} // namespace Nubo
