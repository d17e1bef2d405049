/*
 * Checks the two coroutine hosts and the delayed call offered by the framework root. The hosts are
 * found as separate children of the root, and an endless counting routine shows when posted
 * routines run. Time and frames advance just through the harness, so the expected counts are
 * exact. After the application quits, no host is made and posted routines are dropped.
 */
#include "framework/threading/CoroutineManager.h"

#include "engine/core/SceneObject.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

using Nubo::CoroutineManager;
using Nubo::GlobalData;
using Nubo::InternalCoroutineManager;

namespace {

// Counts once before its first wait, then once a frame, so a routine that starts at once shows 1
// before any frame has run. It never ends and holds the counter by reference, so the counter must
// outlive the last frame.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

using CoroutineManagerTest = threading_test::ThreadingTest;

TEST_F(CoroutineManagerTest, HostsLiveUnderTheRootWithTheirSettings) {
    GlobalData* root = GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    CoroutineManager* host = CoroutineManager::Instance();
    CoroutineManager* internal = InternalCoroutineManager::Instance();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(internal, nullptr);
    EXPECT_NE(host, internal);
    EXPECT_EQ(CoroutineManager::Instance(), host);
    EXPECT_EQ(root->gameObject()->Find("CoroutineManager"), host->gameObject());
    EXPECT_EQ(root->gameObject()->Find("InternalCoroutineManager"), internal->gameObject());

    EXPECT_EQ(host->maxCoroutineCount, 10);
    EXPECT_EQ(InternalCoroutineManager::MaxCoroutineCount(), 15);
    InternalCoroutineManager::SetMaxCoroutineCount(3);
    EXPECT_EQ(InternalCoroutineManager::MaxCoroutineCount(), 3);

    int onHost = 0;
    int onInternal = 0;
    CoroutineManager::PostCoroutine(CountFrames(onHost));
    InternalCoroutineManager::PostCoroutine(CountFrames(onInternal));
    EXPECT_EQ(onHost, 1); // started at once
    EXPECT_EQ(onInternal, 1);
    harness.Frame();
    EXPECT_EQ(onHost, 2);
    EXPECT_EQ(onInternal, 2);
    EXPECT_EQ(host->NowCount(), 0); // the hosts do not count their routines
}

TEST_F(CoroutineManagerTest, DelayToDoEverythingCallsOnceAfterTheDelayWhileTheRootIsActive) {
    GlobalData* root = GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    int calls = 0;
    root->delayToDoEverything(0.5f, [&] { return ++calls; });
    // 0.4 seconds is short of the 0.5 delay and 0.6 in total is past it; the further second shows
    // that the call does not repeat.
    harness.Advance(0.4);
    EXPECT_EQ(calls, 0);
    harness.Advance(0.2);
    EXPECT_EQ(calls, 1);
    harness.Advance(1);
    EXPECT_EQ(calls, 1);

    root->gameObject()->SetActive(false);
    // Posted while the root is inactive, the call is dropped, not postponed: activating the root
    // again does not bring it back.
    root->delayToDoEverything(0, [&] { return ++calls; });
    root->gameObject()->SetActive(true);
    harness.Advance(1);
    EXPECT_EQ(calls, 1);
}

TEST(CoroutineManagerAfterQuit, NoHostIsCreated) {
    test::Harness harness;
    engine::Application::Quit();
    EXPECT_EQ(CoroutineManager::Instance(), nullptr);
    // With no host to ask, the limit reads as 0 instead of failing.
    EXPECT_EQ(InternalCoroutineManager::MaxCoroutineCount(), 0);
    int frames = 0;
    CoroutineManager::PostCoroutine(CountFrames(frames)); // dropped
    EXPECT_EQ(frames, 0);
}

} // namespace
