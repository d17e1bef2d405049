#pragma once

#include "engine/core/Component.h"
#include "framework/threading/MainThreadEventPoster.h"

#include <any>
#include <functional>
#include <memory>
#include <thread>

namespace Nubo {

// A background job: the work runs on its own thread; the completion runs on the main thread in
// the first frame after the work has ended, then the job's object "_nuboThread" goes. The object
// belongs to the scene active at Create: when that scene is unloaded first, the completion never
// runs (the work still finishes).
class NuboThread : public engine::Component {
  public:
    using StartFunc = std::function<std::any(std::any)>;
    using CallbackFunc = std::function<int(std::any)>; // its result is ignored

    // Main thread only. A work function that throws is logged as a warning and the completion gets
    // an empty result.
    static NuboThread* Create(StartFunc startFunc, std::any startParam, CallbackFunc callbackFunc);

    static void DispatchToMainThread(MainThreadEventPoster::Action action);
    static std::any DispatchToMainThreadReturn(MainThreadEventPoster::ReturnFunc func);

    // Whether the work has ended and the completion is due.
    bool isInvokeOk() const;

    NuboThread();
    ~NuboThread() override;
    NuboThread(const NuboThread&) = delete;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Job; // shared with the job's thread, which may outlive this component
    static void Run(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> job_;
    CallbackFunc callbackFunc;
    std::thread m_thread;
};

} // namespace Nubo
