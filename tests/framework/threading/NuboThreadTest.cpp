/*
 * Runs work on another thread through NuboThread::Create and checks when, and whether, its
 * callback reaches the main thread. The tests drive frames by hand through the harness, because
 * finished work is reported during a frame and not at the moment it ends. A Completion on the
 * test's stack counts the calls and keeps the result. The job reference turns false once the job's
 * object is destroyed, which shows its lifetime.
 */
#include "framework/threading/NuboThread.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <any>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using Nubo::NuboThread;
using threading_test::WaitFor;

namespace {

// What the completion saw; main thread only.
struct Completion {
    int calls = 0;
    std::any result;
};

// The callback keeps a reference, so the Completion must outlive any frame in which the job could
// still complete.
NuboThread::CallbackFunc Record(Completion& completion) {
    return [&completion](std::any result) {
        ++completion.calls;
        completion.result = std::move(result);
        return 0;
    };
}

using NuboThreadTest = threading_test::ThreadingTest;

TEST_F(NuboThreadTest, CompletionRunsOnceInTheFirstFrameAfterTheWorkEnds) {
    auto release = std::make_shared<std::promise<void>>();
    Completion completion;
    engine::Ref<NuboThread> job = NuboThread::Create(
        [gate = release->get_future().share()](std::any param) -> std::any {
            gate.wait();
            return std::any_cast<int>(param) * 2;
        },
        21, Record(completion));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->gameObject()->name, "_nuboThread");
    EXPECT_EQ(job->transform()->parent(), nullptr);

    harness.Frame();
    harness.Frame();
    EXPECT_EQ(completion.calls, 0); // the work is still held

    release->set_value();
    ASSERT_TRUE(WaitFor([&] { return job->isInvokeOk(); }));
    // WaitFor ran no frame, so zero here shows that finished work alone does not trigger the
    // callback.
    EXPECT_EQ(completion.calls, 0);
    harness.Frame();
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(std::any_cast<int>(completion.result), 42);
    EXPECT_FALSE(job); // its object is gone
    harness.Frame();
    EXPECT_EQ(completion.calls, 1);
}

TEST_F(NuboThreadTest, ThrowingWorkCompletesWithNoResultAndAWarning) {
    Completion completion;
    // A value is planted first, so the empty result below must have been delivered by the
    // callback.
    completion.result = std::string("unset");
    engine::Ref<NuboThread> job = NuboThread::Create(
        [](std::any) -> std::any { throw std::runtime_error("pack is broken"); }, {}, Record(completion));

    EXPECT_TRUE(FramesUntil([&] { return completion.calls > 0; }));
    EXPECT_EQ(completion.calls, 1);
    EXPECT_FALSE(completion.result.has_value());
    EXPECT_FALSE(job);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "pack is broken\n\n"));
}

TEST_F(NuboThreadTest, NoCompletionOnceItsSceneIsUnloaded) {
    engine::SceneManager::SetBuildList({{0, "first", [] {}}, {1, "second", [] {}}});
    auto release = std::make_shared<std::promise<void>>();
    // If an assertion ends the test early, destroying the promise makes the future ready, so the
    // held worker goes on; shared ownership keeps this flag alive for it.
    auto workEnded = std::make_shared<std::atomic<bool>>(false);
    Completion completion;
    engine::Ref<NuboThread> job = NuboThread::Create(
        [gate = release->get_future().share(), workEnded](std::any) -> std::any {
            gate.wait();
            workEnded->store(true);
            return 1;
        },
        {}, Record(completion));

    // The scene goes while the work is still held, so the job's object is destroyed before a
    // result exists.
    ASSERT_TRUE(engine::SceneManager::LoadScene(1));
    harness.Frame();
    EXPECT_FALSE(job); // went with its scene

    release->set_value();
    ASSERT_TRUE(WaitFor([&] { return workEnded->load(); })); // the work still finishes
    harness.Advance(0.5);
    EXPECT_EQ(completion.calls, 0);
}

} // namespace
