/*
 * Checks routines that run over frames behind a handle, which can pause, resume, stop and report
 * them. The coroutines at the top are the material: Count steps once a frame, NoSteps and Throws
 * end early, and Waits yields a time span and then an operation. The harness plays the frames, and
 * Listen gathers what Finished reports, where true stands for a manual stop.
 */
#include "shell/StartCoroutineManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "shell/MStartCoroutine.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {
namespace {

// Counts before it yields, so after n frames steps is n, up to total; the routine ends only when
// it is resumed after its last step. steps is held by reference and must outlive the routine.
StepRoutine Count(int& steps, int total) {
    for (int i = 0; i < total; ++i) {
        ++steps;
        co_yield engine::NextFrame{};
    }
}

StepRoutine NoSteps() {
    co_return;
}

// The yield moves the throw to the second frame, apart from the routines that end in the first.
StepRoutine Throws() {
    co_yield engine::NextFrame{};
    throw std::runtime_error("broken step");
}

struct Operation {
    bool finished = false;
    bool done() const { return finished; }
};

// The operation is taken by value, so the coroutine shares its ownership while it waits; marks is
// a reference and must outlive the routine.
StepRoutine Waits(std::vector<std::string>& marks, std::shared_ptr<Operation> operation) {
    co_yield engine::Seconds{1};
    marks.push_back("after seconds");
    co_yield operation;
    marks.push_back("after operation");
}

class StartCoroutineManagerTest : public testing::Test {
  protected:
    // Listens the way callers do: right after the handle is made.
    void Listen(MStartCoroutine& run) {
        run.Finished.Add([this](bool manual) { finished.push_back(manual); });
    }

    test::Harness harness;
    std::vector<bool> finished;
};

TEST_F(StartCoroutineManagerTest, APausedRoutineIsNotAdvancedAndResumesWhereItStopped) {
    int steps = 0;
    MStartCoroutine run(Count(steps, 100));
    harness.Advance(3 * test::Harness::kFrameTime);
    EXPECT_EQ(steps, 3);

    run.Pause();
    for (int i = 0; i < 10; ++i)
        harness.Frame();
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(run.Paused());
    EXPECT_TRUE(run.Running());

    run.Unpause();
    // Ten frames passed during the pause; a count of 4 shows that they are not made up for.
    harness.Frame();
    EXPECT_EQ(steps, 4);
}

TEST_F(StartCoroutineManagerTest, FinishedIsReportedOnceWithHowTheRoutineEnded) {
    struct Case {
        const char* name;
        bool stop;
        int stepsRun;
    };
    for (const Case& c : {Case{"ends by itself", false, 3}, Case{"stopped", true, 1}}) {
        SCOPED_TRACE(c.name);
        finished.clear();
        int steps = 0;
        MStartCoroutine run(Count(steps, 3));
        Listen(run);
        harness.Frame();
        if (c.stop) run.Stop();
        harness.Advance(1);
        EXPECT_EQ(steps, c.stepsRun);
        EXPECT_EQ(finished, std::vector<bool>{c.stop});
        EXPECT_FALSE(run.Running());

        run.Start(); // a finished routine is not run again
        harness.Advance(1);
        EXPECT_EQ(finished.size(), 1u);
    }
}

TEST_F(StartCoroutineManagerTest, StopBeforeStartStillRunsAndReportsManual) {
    int steps = 0;
    MStartCoroutine run(Count(steps, 2), false);
    Listen(run);
    // Stopping a handle that has not started reports nothing, but it is remembered: Start still
    // runs both steps, and the end is then reported as manual.
    run.Stop();
    harness.Advance(1);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(finished.empty());

    run.Start();
    harness.Advance(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

TEST_F(StartCoroutineManagerTest, RoutinesWithoutStepsEndAfterOneFrame) {
    std::vector<std::string> errors;
    const auto previous = engine::Debug::SetSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    MStartCoroutine absent{StepRoutine{}};
    Listen(absent);
    MStartCoroutine empty(NoSteps());
    Listen(empty);
    MStartCoroutine throwing(Throws());
    Listen(throwing);
    EXPECT_TRUE(finished.empty());
    harness.Frame();
    // The absent and the empty routine end in the first frame. The throwing one follows in the
    // second, and its error counts as an end that is not manual.
    EXPECT_EQ(finished, (std::vector<bool>{false, false}));
    harness.Frame();
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false}));
    // Put back before the first ASSERT below, which could leave the test while the sink still
    // refers to errors.
    engine::Debug::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken step"), std::string::npos);
}

TEST_F(StartCoroutineManagerTest, TheRunnerWaitsForWhatTheRoutineWaitsFor) {
    std::vector<std::string> marks;
    const auto operation = std::make_shared<Operation>();
    MStartCoroutine run(Waits(marks, operation));
    harness.Advance(0.9);
    EXPECT_TRUE(marks.empty());
    harness.Advance(0.2);
    EXPECT_EQ(marks, std::vector<std::string>{"after seconds"});

    // A whole second more changes nothing: this wait ends with done(), not with time.
    harness.Advance(1);
    EXPECT_EQ(marks.size(), 1u);
    operation->finished = true;
    harness.Frame();
    EXPECT_EQ(marks.back(), "after operation");
}

TEST_F(StartCoroutineManagerTest, RoutinesOutliveTheScreenThatStartedThem) {
    engine::SceneManager::SetBuildList({{0, "first", [] {}}, {1, "second", [] {}}});
    int steps = 0;
    auto run = std::make_unique<MStartCoroutine>(Count(steps, 10));
    harness.Frame();
    ASSERT_TRUE(engine::SceneManager::LoadScene(1));
    harness.Advance(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(steps, 10);

    // A new handle after the load uses the same runner, and a dropped handle leaves its routine running.
    int later = 0;
    // The handle is a temporary and is gone at the end of this statement; the task taken from it
    // still answers Running() later.
    const auto state = std::make_unique<MStartCoroutine>(Count(later, 5))->task;
    harness.Advance(1);
    EXPECT_EQ(later, 5);
    EXPECT_FALSE(state->Running());
}

} // namespace
} // namespace app
