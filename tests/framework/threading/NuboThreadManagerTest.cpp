/*
 * Checks a thread pool that is fed in batches: work is queued on the main thread, handed over
 * during a frame, and held back while an earlier batch is still running. Atomics and a promise let
 * the tests hold the pool busy and watch it from outside. A single worker is also run directly,
 * without the pool.
 */
#include "framework/threading/NuboThreadManager.h"

#include "engine/core/SceneObject.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

using Nubo::NuboThreadManager;
using Nubo::NuboThreadWorker;
using threading_test::WaitFor;

namespace {

using NuboThreadManagerTest = threading_test::ThreadingTest;

TEST_F(NuboThreadManagerTest, WorkQueuedDuringABatchStartsTogetherOnceThePoolIsIdle) {
    NuboThreadManager* manager = NuboThreadManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, NuboThreadManager::sharedManager());
    EXPECT_EQ(manager->transform()->parent(), Nubo::GlobalData::GetOne()->transform());
    EXPECT_EQ(manager->gameObject()->name, "_threadManager");

    std::promise<void> release;
    std::atomic<bool> firstStarted = false;
    // The gate keeps this item running until release is set. A shared_future is used because a
    // plain future can't be copied and would make the lambda move-only.
    manager->QueueThreadWork([&, gate = release.get_future().share()] {
        firstStarted = true;
        gate.wait();
    });
    harness.Frame();
    EXPECT_EQ(manager->QueuedWorkCount(), 0);
    // The item must really be running before more work is queued, or the pool might still count as
    // idle.
    ASSERT_TRUE(WaitFor([&] { return firstStarted.load(); }));

    std::atomic<int> laterRuns = 0;
    for (int i = 0; i < 3; ++i)
        manager->QueueThreadWork([&] { ++laterRuns; });
    harness.Advance(0.2);
    EXPECT_EQ(manager->QueuedWorkCount(), 3); // held while the pool is busy

    release.set_value();
    // The queue length is sampled as frames go by. Seeing a 1 or 2 would mean that the batch was
    // handed over in pieces.
    std::set<int> countsSeen;
    EXPECT_TRUE(FramesUntil([&] {
        countsSeen.insert(manager->QueuedWorkCount());
        return manager->QueuedWorkCount() == 0;
    }));
    EXPECT_EQ(countsSeen, (std::set<int>{0, 3})); // handed over all at once
    EXPECT_TRUE(WaitFor([&] { return laterRuns.load() == 3; }));
}

TEST_F(NuboThreadManagerTest, ABatchRunsEveryItemOnAtMostTenThreads) {
    NuboThreadManager* manager = NuboThreadManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    std::atomic<int> active = 0;
    std::atomic<int> mostActive = 0;
    std::atomic<int> done = 0;
    constexpr int kItems = 30;
    for (int i = 0; i < kItems; ++i)
        manager->QueueThreadWork([&] {
            const int now = ++active;
            int seen = mostActive.load();
            // Keeps the highest overlap seen. A failed exchange reloads seen: with now at 4 and
            // seen at 3 it stores 4, but if another thread has stored 5 meanwhile, seen becomes 5
            // and the loop ends.
            while (now > seen && !mostActive.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // lets the items overlap
            --active;
            ++done;
        });
    // A throwing item and a null one share the batch. Neither raises done, so reaching 30 shows
    // that they did not stop the ordinary items.
    manager->QueueThreadWork([] { throw std::runtime_error("item failed"); });
    manager->QueueThreadWork(nullptr);
    harness.Frame();

    ASSERT_TRUE(WaitFor([&] { return done.load() == kItems; }));
    EXPECT_LE(mostActive.load(), 10);
    // How far items overlap depends on scheduling, so just one running item is required as the
    // lower bound.
    EXPECT_GE(mostActive.load(), 1);
    // The failing item may finish after the counted ones, so its log line needs a wait of its own.
    EXPECT_TRUE(WaitFor([&] { return Logged(engine::LogLevel::Error, "item failed"); }));
}

// ExecuteThreadedWork runs the work on the calling thread, which is why a plain counter can be
// read right after it. Abort is lasting: a later execute leaves the count at 1.
TEST(NuboThreadWorkerTest, RunsItsWorkUnlessAbortedOrMissing) {
    int runs = 0;
    auto worker = NuboThreadWorker::CreateWorker([&] { ++runs; });
    worker->ExecuteThreadedWork();
    EXPECT_EQ(runs, 1);
    worker->AbortThreadedWork();
    worker->ExecuteThreadedWork();
    EXPECT_EQ(runs, 1);
    NuboThreadWorker::CreateWorker(nullptr)->ExecuteThreadedWork(); // does nothing
}

} // namespace
