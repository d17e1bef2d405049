/*
 * Checks when coroutine routines resume, what ends them and when their frames are freed. Host
 * supplies one small routine per kind of wait, and each writes marks of the form "what@frame" into
 * the host's log. A test starts routines on the host, steps the harness and compares those marks,
 * so both the order within a frame and the frame number are verified. Routines belong to the
 * component that starts them and depend on its object being active.
 */
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::Routine;
using engine::SceneObject;
using testing::ElementsAre;

namespace {

// Can be awaited because it has done(); the wait ends in the first check that finds it true.
// Routines below await it both by reference and through a shared_ptr.
struct Operation {
    bool finished = false;
    bool done() const { return finished; }
};

// Sets a flag when the routine frame that holds it is freed.
struct FrameGuard {
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

struct Host : engine::Component {
    std::vector<std::string> log;
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
    }

    // Marks the place of LateUpdate in each frame, so that the log shows on which side of it a
    // routine resumed.
    void LateUpdate() override { Mark("late"); }

    Routine Frames() {
        Mark("begin");
        co_await engine::NextFrame{};
        Mark("next");
        co_await engine::NextFrame{};
        Mark("end");
    }
    Routine GameTime(double seconds) {
        co_await engine::Seconds{seconds};
        Mark("seconds");
    }
    Routine RealTime(double seconds) {
        co_await engine::RealSeconds{seconds};
        Mark("real");
    }
    Routine EndOfFrames() {
        co_await engine::EndOfFrame{};
        Mark("eof");
        co_await engine::EndOfFrame{};
        Mark("eof");
    }
    // The coroutine frame stores only the reference, so the caller's flag must live until the wait
    // is over. The same holds for op in WaitFor.
    Routine WaitUntil(const bool& flag) {
        co_await engine::Until{[&flag] { return flag; }};
        Mark("until");
    }
    Routine WaitFor(const Operation& op) {
        co_await op;
        Mark("op");
    }
    // Taken by value: the coroutine frame shares ownership and keeps the operation alive while it
    // waits.
    Routine WaitForShared(std::shared_ptr<Operation> op) {
        co_await op;
        Mark("shared op");
    }
    Routine Child(bool fail) {
        co_await engine::NextFrame{};
        Mark("child");
        if (fail) throw std::runtime_error("child failed");
    }
    Routine Parent(bool childFails) {
        Mark("parent");
        try {
            // The child's exception comes out of this co_await, so an ordinary try block catches
            // it.
            co_await Child(childFails);
        } catch (const std::runtime_error& e) {
            Mark(e.what());
        }
        Mark("parent again");
    }
    Routine Guarded(bool* freed) {
        // The loop below has no exit, so the guard is destroyed only when the engine frees the
        // suspended frame.
        FrameGuard guard{freed};
        while (true) {
            co_await engine::NextFrame{};
            Mark("tick");
        }
    }
    Routine Failing() {
        co_await engine::NextFrame{};
        throw std::runtime_error("broken");
    }
    // Takes a pointer because the handle does not exist yet when the routine is created. It is
    // read after the first wait, by when StartRoutine has returned and the caller has stored it.
    Routine StopsItself(engine::RoutineHandle* self) {
        co_await engine::NextFrame{};
        StopRoutine(*self);
        Mark("after stop"); // runs on to the next wait
        co_await engine::NextFrame{};
        Mark("never");
    }
};

struct Routines : testing::Test {
    // Declared before the harness: routines still running at the end free their frames then.
    bool freed = false;
    bool secondFreed = false;
    test::Harness harness;
    Host* host = SceneObject::Create("host")->AddComponent<Host>();

    // Takes the host's log without the "late" marks; rfind from position 0 tests for a prefix.
    // Routines must therefore not use marks that begin with "late".
    std::vector<std::string> Routine() {
        std::vector<std::string> marks;
        for (const auto& line : std::exchange(host->log, {}))
            if (line.rfind("late", 0) != 0) marks.push_back(line);
        return marks;
    }
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrameAfterUpdate) {
    host->StartRoutine(host->Frames());
    EXPECT_THAT(host->log, ElementsAre("begin@0"));
    harness.Frame();
    harness.Frame();
    harness.Frame();
    // "next@1" stands before "late@1": routines resume before LateUpdate. After its end in frame 2
    // the routine leaves no more marks.
    EXPECT_THAT(host->log, ElementsAre("begin@0", "next@1", "late@1", "end@2", "late@2", "late@3"));
}

TEST_F(Routines, EachWaitEndsWhenItsConditionHolds) {
    bool flag = false;
    Operation op;
    auto shared = std::make_shared<Operation>();
    host->StartRoutine(host->GameTime(0.5));
    host->StartRoutine(host->RealTime(2.0));
    host->StartRoutine(host->WaitUntil(flag));
    host->StartRoutine(host->WaitFor(op));
    host->StartRoutine(host->WaitForShared(shared));
    // Fourteen frames stop just short of the 0.5 s wait, and no condition holds yet.
    harness.Advance(14.0 / 30);
    EXPECT_TRUE(Routine().empty());

    flag = true;
    op.finished = true;
    harness.Frame(); // 15/30 s of game time
    EXPECT_THAT(Routine(), ElementsAre("seconds@15", "until@15", "op@15"));

    shared->finished = true;
    // The 15 frames took about 0.5 s, so 1.5 more completes the 2.0 s of real time, while game
    // time grows by a mere 0.001.
    harness.clock().Advance(1.5); // real time runs ahead of game time
    harness.runtime().Frame(0.001);
    EXPECT_THAT(Routine(), ElementsAre("real@16", "shared op@16"));
}

TEST_F(Routines, ConditionsThatAlreadyHoldDoNotWait) {
    bool flag = true;
    Operation op{true};
    // StartRoutine runs on through a wait that is already satisfied, so the marks carry frame 0.
    host->StartRoutine(host->WaitUntil(flag));
    host->StartRoutine(host->WaitFor(op));
    EXPECT_THAT(Routine(), ElementsAre("until@0", "op@0"));
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdateAndRendering) {
    harness.runtime().renderHooks.Add([this] { host->Mark("render"); });
    host->StartRoutine(host->EndOfFrames());
    harness.Frame();
    harness.Frame();
    // A wait for the end of the frame that is begun at the end of a frame lasts until the next
    // one; otherwise both "eof" marks would read 1.
    EXPECT_THAT(host->log, ElementsAre("late@1", "render@1", "eof@1", "late@2", "render@2", "eof@2"));
}

TEST_F(Routines, NestedRoutineResumesItsParentAndPassesItsFailure) {
    host->StartRoutine(host->Parent(false));
    harness.Frame();
    // The parent goes on in the same frame in which its child finishes, with no extra frame of
    // delay.
    EXPECT_THAT(Routine(), ElementsAre("parent@0", "child@1", "parent again@1"));
    host->StartRoutine(host->Parent(true));
    harness.Frame();
    EXPECT_THAT(Routine(), ElementsAre("parent@1", "child@2", "child failed@2", "parent again@2"));
}

TEST_F(Routines, DeactivationStopsThemAndFreesTheirFrames) {
    host->StartRoutine(host->Guarded(&freed));
    harness.Frame();
    host->gameObject()->SetActive(false);
    // Deactivation frees the coroutine frame at once, unlike Destroy, which waits for the end of
    // the frame.
    EXPECT_TRUE(freed);
    host->gameObject()->SetActive(true);
    harness.Frame();
    EXPECT_THAT(Routine(), ElementsAre("tick@1")) << "not resumed by reactivation";

    ErrorCapture capture;
    host->gameObject()->SetActive(false);
    // An inactive object cannot start routines: the call logs an error and returns 0, the handle
    // for no routine.
    EXPECT_EQ(host->StartRoutine(host->Frames()), 0u);
    EXPECT_EQ(capture.errors.size(), 1u);
}

TEST_F(Routines, DisablingTheComponentKeepsThemRunning) {
    host->StartRoutine(host->Guarded(&freed));
    // Unlike deactivating the object, this leaves its routines alone.
    host->SetEnabled(false);
    harness.Frame();
    EXPECT_THAT(Routine(), ElementsAre("tick@1"));
}

TEST_F(Routines, DestroyStopsThemAtTheEndOfTheFrame) {
    host->StartRoutine(host->Guarded(&freed));
    engine::Destroy(host->gameObject());
    EXPECT_FALSE(freed);
    harness.Frame();
    EXPECT_TRUE(freed);
}

TEST_F(Routines, StopRoutineEndsOnlyThatRoutine) {
    const auto first = host->StartRoutine(host->Guarded(&freed));
    host->StartRoutine(host->Guarded(&secondFreed));
    host->StopRoutine(first);
    EXPECT_TRUE(freed);
    harness.Frame();
    EXPECT_FALSE(secondFreed);
    EXPECT_THAT(Routine(), ElementsAre("tick@1"));

    engine::RoutineHandle self = 0;
    self = host->StartRoutine(host->StopsItself(&self));
    harness.Frame();
    harness.Frame();
    // The second guarded routine keeps ticking in frames 2 and 3, while the stopped one does not
    // get past its next wait.
    EXPECT_THAT(Routine(), ElementsAre("tick@2", "after stop@2", "tick@3"));
}

TEST_F(Routines, FailureIsLoggedAndEndsOnlyThatRoutine) {
    ErrorCapture capture;
    host->StartRoutine(host->Failing());
    host->StartRoutine(host->Guarded(&freed));
    // The failing routine throws here, ahead of the guarded one, which ticks in this frame all the
    // same.
    harness.Frame();
    harness.Frame();
    EXPECT_THAT(capture.errors, ElementsAre("routine of \"host\" failed: broken"));
    EXPECT_THAT(Routine(), ElementsAre("tick@1", "tick@2"));
}

TEST_F(Routines, InvokeCallsOnceAfterTheDelayAndCancelInvokeDropsPendingCalls) {
    host->Invoke([this] { host->Mark("invoked"); }, 0.1);
    // Thirty frames, far more than the delay needs, show that the call is not repeated. It falls
    // in frame 3, as 3/30 s is 0.1 s.
    harness.Advance(1);
    EXPECT_THAT(Routine(), ElementsAre("invoked@3"));

    host->StartRoutine(host->Guarded(&freed));
    host->Invoke([this] { host->Mark("cancelled"); }, 0.1);
    host->CancelInvoke();
    // Six frames pass the 0.1 s mark, so a call that survived would add a seventh entry.
    harness.Advance(0.2);
    EXPECT_FALSE(freed) << "routines are not delayed calls";
    EXPECT_EQ(Routine().size(), 6u); // ticks only
}

} // namespace
