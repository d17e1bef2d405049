#include "framework/threading/NuboThread.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"

#include <atomic>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace Nubo {

struct NuboThread::Job {
    StartFunc startFunc;
    std::any startParam;
    std::any returnValue; // written by the job's thread before isInvokeOk is set
    std::atomic<bool> isInvokeOk = false;
    std::atomic<bool> shouldStop = false;
};

NuboThread::NuboThread() : job_(std::make_shared<Job>()) {}

NuboThread* NuboThread::Create(StartFunc startFunc, std::any startParam, CallbackFunc callbackFunc) {
    auto* thread = engine::SceneObject::Create("_nuboThread")->AddComponent<NuboThread>();
    thread->job_->startFunc = std::move(startFunc);
    thread->job_->startParam = std::move(startParam);
    thread->callbackFunc = std::move(callbackFunc);
    try {
        thread->m_thread = std::thread(&NuboThread::Run, thread->job_);
    } catch (const std::system_error& e) {
        // Completes with no result, as a failed work does.
        engine::Debug::LogError(std::string("NuboThread: cannot start the job's thread: ") + e.what());
        thread->job_->isInvokeOk.store(true, std::memory_order_release);
    }
    return thread;
}

void NuboThread::Run(const std::shared_ptr<Job>& job) {
    if (!job->shouldStop.load(std::memory_order_acquire)) {
        // There is no stack trace to add to the message.
        try {
            job->returnValue = job->startFunc(std::move(job->startParam));
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string(e.what()) + "\n\n");
        } catch (...) {
            engine::Debug::LogWarning("NuboThread: the work failed with an unknown exception\n\n");
        }
    }
    job->isInvokeOk.store(true, std::memory_order_release);
}

void NuboThread::DispatchToMainThread(MainThreadEventPoster::Action action) {
    MainThreadEventPoster::PostEvent(std::move(action));
}

std::any NuboThread::DispatchToMainThreadReturn(MainThreadEventPoster::ReturnFunc func) {
    return MainThreadEventPoster::PostEventReturn(std::move(func));
}

bool NuboThread::isInvokeOk() const {
    return job_->isInvokeOk.load(std::memory_order_acquire);
}

void NuboThread::Update() {
    if (!isInvokeOk()) return;
    job_->isInvokeOk.store(false, std::memory_order_relaxed);
    if (m_thread.joinable()) m_thread.join(); // the thread has only to return
    if (callbackFunc) {
        try {
            callbackFunc(std::move(job_->returnValue));
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("NuboThread: the completion failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("NuboThread: the completion failed with an unknown exception");
        }
    }
    engine::Destroy(gameObject());
}

void NuboThread::OnDestroy() {
    if (engine::Application::isQuitting()) job_->shouldStop.store(true, std::memory_order_release);
}

NuboThread::~NuboThread() {
    // Destroyed before its completion (scene unloaded, quitting): the work keeps running on its own
    // and owns what it uses through the shared job.
    if (m_thread.joinable()) m_thread.detach();
}

} // namespace Nubo
