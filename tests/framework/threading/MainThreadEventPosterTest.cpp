/*
 * Checks how code is handed to the main thread, either as an action nobody waits for or as a call
 * whose caller blocks for the result. Worker threads post, and the test's own thread plays the
 * main thread by running frames, so a worker can be joined only after the frames that serve it.
 * The tests cover order and pace, results for several callers, exceptions, and callers released
 * when the poster is destroyed or was never there.
 */
#include "framework/threading/MainThreadEventPoster.h"

#include "engine/core/SceneObject.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Nubo::GlobalData;
using Nubo::MainThreadEventPoster;
using threading_test::WaitFor;

namespace {

class MainThreadEventPosterTest : public threading_test::ThreadingTest {
  protected:
    void SetUp() override {
        ThreadingTest::SetUp();
        root = GlobalData::GetOne();
        ASSERT_NE(root, nullptr);
    }

    GlobalData* root = nullptr;
};

TEST_F(MainThreadEventPosterTest, RootStartUpCreatesThePosterAndMainThreadCallsRunAtOnce) {
    engine::SceneObject* posterObject = root->gameObject()->Find("MainThreadEventPoster");
    ASSERT_NE(posterObject, nullptr);
    EXPECT_NE(posterObject->GetComponent<MainThreadEventPoster>(), nullptr);
    // Create returns the poster made by the root's start-up and does not add a second one.
    EXPECT_EQ(MainThreadEventPoster::Create(), posterObject->GetComponent<MainThreadEventPoster>());

    // A call from the main thread has to run in place: if it were queued, this thread would wait
    // for a frame that only it can run.
    const std::any result = MainThreadEventPoster::PostEventReturn([]() -> std::any { return 7; });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<int>(result), 7);
    EXPECT_EQ(MainThreadEventPoster::WaitingCallCount(), 0u);
}

TEST_F(MainThreadEventPosterTest, OneCallWithResultAndOneActionPerFrame) {
    std::vector<std::string> ran; // main thread only: posted code runs there
    std::any callResult;
    std::thread caller([&] {
        callResult = MainThreadEventPoster::PostEventReturn([&]() -> std::any {
            ran.push_back("call");
            return std::string("done");
        });
    });
    // The caller must be in the queue before the first frame, or that frame could pass without its
    // call and the expected order would shift.
    ASSERT_TRUE(WaitFor([] { return MainThreadEventPoster::WaitingCallCount() == 1; }));
    for (const char* name : {"a1", "a2", "a3"})
        MainThreadEventPoster::PostEvent([&ran, name] { ran.push_back(name); });
    MainThreadEventPoster::PostEvent(nullptr); // skipped, but takes its frame

    // The first frame serves the waiting call and then one action. The second runs a2, the third
    // a3, the fourth uses up the null action and the fifth finds nothing left.
    harness.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"call", "a1"}));
    harness.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"call", "a1", "a2"}));
    harness.Frame();
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"call", "a1", "a2", "a3"}));

    // callResult is written on the caller's thread, so it may be read only after the join.
    caller.join();
    EXPECT_EQ(std::any_cast<std::string>(callResult), "done");
}

TEST_F(MainThreadEventPosterTest, EachPosterOfTheSameFunctionGetsItsOwnResult) {
    // A plain int is enough, because the posted function runs on the main thread, the same one
    // that reads it in the frame loop.
    int calls = 0;
    const MainThreadEventPoster::ReturnFunc next = [&calls]() -> std::any { return ++calls; };
    std::vector<int> results(4);
    std::vector<std::thread> posters;
    for (int& result : results)
        posters.emplace_back(
            [&next, &result] { result = std::any_cast<int>(MainThreadEventPoster::PostEventReturn(next)); });

    EXPECT_TRUE(FramesUntil([&] { return calls == 4; }));
    for (std::thread& poster : posters)
        poster.join();
    // The threads reach the queue in no fixed order. Sorted, the results must be 1 to 4, which
    // shows one run for each poster and no result given twice.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadEventPosterTest, FailingCodeIsLoggedAndTheQueueMovesOn) {
    int failingActionRuns = 0;
    MainThreadEventPoster::PostEvent([&] {
        ++failingActionRuns;
        throw std::runtime_error("bad action");
    });
    // Starts with a value, so that finding it empty later proves the failing call returned an
    // empty result.
    std::any failed = std::string("unset");
    std::any next;
    std::atomic<bool> finished = false;
    std::thread caller([&] {
        failed = MainThreadEventPoster::PostEventReturn(
            []() -> std::any { throw std::runtime_error("bad call"); });
        // This is reached only once the failing call has released its caller, and its result shows
        // that the queue still works after an exception.
        next = MainThreadEventPoster::PostEventReturn([]() -> std::any { return 5; });
        finished = true;
    });
    EXPECT_TRUE(FramesUntil([&] { return finished.load(); }));
    caller.join();

    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(std::any_cast<int>(next), 5);
    // One run shows that a throwing action is removed from the queue and not tried again on the
    // next frame.
    EXPECT_EQ(failingActionRuns, 1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "bad call"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "bad action"));
    // The failing call on the main thread itself gives the same.
    EXPECT_FALSE(MainThreadEventPoster::PostEventReturn([]() -> std::any {
                     throw std::runtime_error("x");
                 }).has_value());
}

TEST_F(MainThreadEventPosterTest, DestroyedPosterReleasesWaitingCallers) {
    // Starts with a value, so an empty result can only come from the released call.
    std::any result = 1;
    std::thread caller(
        [&] { result = MainThreadEventPoster::PostEventReturn([]() -> std::any { return 2; }); });
    ASSERT_TRUE(WaitFor([] { return MainThreadEventPoster::WaitingCallCount() == 1; }));
    engine::SceneObject* poster = root->gameObject()->Find("MainThreadEventPoster");
    poster->SetActive(false); // so that its last frame runs nothing
    engine::Destroy(poster);
    // The destruction takes effect during this frame and wakes the caller; joining before it would
    // wait forever.
    harness.Frame();
    caller.join();

    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "destroyed with 1 calls-with-result"));
    // No poster any more: calls are refused rather than left waiting.
    EXPECT_FALSE(MainThreadEventPoster::PostEventReturn([]() -> std::any { return 3; }).has_value());
}

TEST(MainThreadEventPosterWithoutRoot, CreateMakesTheRootWithItsOnePoster) {
    test::Harness harness;
    MainThreadEventPoster* poster = MainThreadEventPoster::Create();
    ASSERT_NE(poster, nullptr);
    // Create builds the root, whose start-up makes a poster as well. Exactly one must exist and be
    // the one returned.
    EXPECT_EQ(GlobalData::GetOne()->gameObject()->GetComponentsInChildren<MainThreadEventPoster>(),
              std::vector<MainThreadEventPoster*>{poster});
}

TEST(MainThreadEventPosterWithoutRoot, CallsAreRefusedWithAnError) {
    test::Harness harness;
    std::vector<std::string> errors;
    // The sink stores lines without a lock. That holds because the main thread sits in join while
    // the worker logs.
    const auto previous = engine::Debug::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    bool ran = false;
    std::any onMain = 1;
    std::any onWorker = 1;
    // Without a root even a main-thread call is refused, although it could run in place.
    onMain = MainThreadEventPoster::PostEventReturn([&]() -> std::any {
        ran = true;
        return 2;
    });
    std::thread worker([&] {
        onWorker = MainThreadEventPoster::PostEventReturn([&]() -> std::any {
            ran = true;
            return 2;
        });
    });
    worker.join();
    // The previous sink goes back before errors leaves scope, as the temporary one refers to it.
    engine::Debug::SetSink(previous);

    EXPECT_FALSE(ran);
    EXPECT_FALSE(onMain.has_value());
    EXPECT_FALSE(onWorker.has_value());
    ASSERT_EQ(errors.size(), 2u);
    // The main-thread call was refused before the worker started, so its message is the first one.
    EXPECT_NE(errors[0].find("create the framework root first"), std::string::npos);
}

} // namespace
