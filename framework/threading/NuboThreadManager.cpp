/*
 * Moves queued callbacks from the main thread to pool threads. QueueThreadWork wraps each callback
 * in a worker and adds it to threadWorkers; the StartBatches routine, started by init, checks once
 * a frame and hands the list's whole array to an idle pool. Pool threads claim items through the
 * atomic next_, while running_ counts the threads yet to finish. idle_ guards the handover: batch_
 * is replaced only after busy() has read it as true.
 */
#include "framework/threading/NuboThreadManager.h"

#include "engine/core/Debug.h"
#include "framework/GlobalData.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Nubo {

std::shared_ptr<NuboThreadWorker> NuboThreadWorker::CreateWorker(std::function<void()> workDo) {
    auto worker = std::make_shared<NuboThreadWorker>();
    worker->workDo = std::move(workDo);
    return worker;
}

void NuboThreadWorker::ExecuteThreadedWork() {
    if (!isAborted.load(std::memory_order_acquire) && workDo) workDo();
}

void NuboThreadWorker::AbortThreadedWork() {
    isAborted.store(true, std::memory_order_release);
}

// Runs one batch at a time on up to maxThreads threads that share the batch's items; the thread
// that finishes last calls the completion. Failing items are logged and the batch goes on.
class NuboThreadManager::ThreadPool {
  public:
    using Completion = void (*)(const Workers&);

    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Items not yet begun are skipped; running ones are waited for.
    ~ThreadPool() {
        if (batch_)
            for (const auto& worker : *batch_)
                worker->AbortThreadedWork();
        JoinAll();
    }

    bool busy() {
        if (!idle_.load(std::memory_order_acquire)) return true;
        JoinAll(); // the finished batch's threads have only to return
        return false;
    }

    // Only while idle.
    void StartBatch(Workers batch, int maxThreads, Completion onComplete) {
        batch_ = std::move(batch);
        onComplete_ = onComplete;
        next_.store(0, std::memory_order_relaxed);
        // One thread per item up to the limit, and at least one: 25 items with maxThreads 10 give
        // 10 threads, 3 items give 3, and a maxThreads of 0 gives 1.
        const int count = std::clamp(static_cast<int>(batch_->size()), 1, std::max(maxThreads, 1));
        // Set in full before the first thread starts; counted up one by one, a quick thread could
        // bring it to zero and complete the batch early.
        running_.store(count, std::memory_order_relaxed);
        idle_.store(false, std::memory_order_relaxed);
        int started = 0;
        try {
            for (; started < count; ++started)
                threads_.emplace_back(&ThreadPool::Drain, this);
        } catch (const std::system_error& e) {
            // The started threads take the whole batch between them.
            engine::Debug::LogError("NuboThreadManager: started " + std::to_string(started) + " of " +
                                    std::to_string(count) + " pool threads: " + e.what() +
                                    (started == 0 ? "; the batch is not run" : ""));
            // Takes off the threads that never started: with 3 of 4 started, running_ drops by 1.
            // With none started it reaches zero here, so the completion runs on the calling
            // thread.
            Leave(count - started);
        }
    }

  private:
    void Drain() {
        // Each fetch_add yields a different index, so no item runs twice; a thread stops at its
        // first index past the end.
        for (std::size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < batch_->size();) {
            try {
                (*batch_)[i]->ExecuteThreadedWork();
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("NuboThreadManager: a work item failed: ") + e.what());
            } catch (...) {
                engine::Debug::LogError("NuboThreadManager: a work item failed with an unknown exception");
            }
        }
        Leave(1);
    }

    void Leave(int threads) {
        // fetch_sub returns the old count, so equality means zero is reached. idle_ follows the
        // completion, or a new batch could replace batch_ while it is still being read.
        if (running_.fetch_sub(threads, std::memory_order_acq_rel) == threads) {
            onComplete_(batch_);
            idle_.store(true, std::memory_order_release);
        }
    }

    void JoinAll() {
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    Workers batch_;
    Completion onComplete_ = nullptr;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<int> running_ = 0;
    std::atomic<bool> idle_ = true;
    std::vector<std::thread> threads_;
};

NuboThreadManager::NuboThreadManager() : myThreadPool(std::make_unique<ThreadPool>()) {}

// Defined here, where ThreadPool is complete, because unique_ptr needs the full type to delete it.
NuboThreadManager::~NuboThreadManager() = default;

NuboThreadManager* NuboThreadManager::sharedManager() {
    if (!s_manager) {
        s_manager = GlobalData::CreateChildOfRoot<NuboThreadManager>("_threadManager");
        if (s_manager) s_manager->init();
    }
    return s_manager.get();
}

void NuboThreadManager::init() {
    StartRoutine(StartBatches());
}

void NuboThreadManager::QueueThreadWork(std::function<void()> action) {
    threadWorkers.Add(NuboThreadWorker::CreateWorker(std::move(action)));
}

void NuboThreadManager::OnWorkComplete(const Workers&) {}

engine::Routine NuboThreadManager::StartBatches() {
    for (;;) {
        if (threadWorkers.Count() > 0 && !myThreadPool->busy()) {
            Workers batch = threadWorkers.ToArray();
            // ToArray shares the list's own buffer, so the list lets go of it; otherwise Count
            // would stay above zero and the same items would run again.
            threadWorkers.Release();
            myThreadPool->StartBatch(std::move(batch), MaxCount, &NuboThreadManager::OnWorkComplete);
        }
        co_await engine::NextFrame{};
    }
}

} // namespace Nubo
