#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/utils/ImprovedList.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Nubo {

// One work item of the thread manager's pool.
class NuboThreadWorker {
  public:
    static std::shared_ptr<NuboThreadWorker> CreateWorker(std::function<void()> workDo);

    // On a pool thread: runs workDo unless it is missing or the item was aborted.
    void ExecuteThreadedWork();
    void AbortThreadedWork();

    std::function<void()> workDo;
    std::atomic<bool> isAborted = false;
};

// Starts queued work items in batches on a pool of at most MaxCount threads: every frame in which
// the pool is idle, all items queued so far go as one batch.
class NuboThreadManager : public engine::Component {
  public:
    using Workers = Utils::Array<std::shared_ptr<NuboThreadWorker>>;

    int MaxCount = 10;

    // The manager "_threadManager" under the framework root, created on first use; none once quitting.
    static NuboThreadManager* sharedManager();
    // Main thread only.
    void QueueThreadWork(std::function<void()> action);
    // Items waiting for the next batch.
    int QueuedWorkCount() const { return threadWorkers.Count(); }
    // The pool's completion of a batch, on the pool thread that finished last.
    static void OnWorkComplete(const Workers& finished);

    NuboThreadManager();
    ~NuboThreadManager() override;
    NuboThreadManager(const NuboThreadManager&) = delete;

  private:
    class ThreadPool;

    void init();
    // Ends with the manager.
    engine::Routine StartBatches();

    Utils::ImprovedList<std::shared_ptr<NuboThreadWorker>> threadWorkers;
    std::unique_ptr<ThreadPool> myThreadPool;

    static inline engine::Ref<NuboThreadManager> s_manager;
};

} // namespace Nubo
