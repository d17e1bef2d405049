/*
 * Checks a timer component that counts down over frames and calls its one stored event when the
 * time is used up. SetUp stores an event that counts in fired, the harness moves time on, and the
 * tests read fired around the expected moment.
 */
#include "shell/SimpleTimer.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace app {
namespace {

class SimpleTimerTest : public testing::Test {
  protected:
    void SetUp() override {
        timer->SetEvent([this] { ++fired; });
    }

    test::Harness harness;
    SimpleTimer* timer = SimpleTimer::Create();
    int fired = 0;
};

TEST_F(SimpleTimerTest, FiresOnceWhenItsTimeIsUsedUp) {
    EXPECT_EQ(timer->gameObject()->name, "SimpleTimer");
    timer->Begin(2);
    harness.Advance(1.9);
    EXPECT_EQ(fired, 0);
    EXPECT_GT(timer->time(), 0);
    // 1.9 seconds have passed and up to 0.2 more may follow, so the 2 seconds must end in this
    // stretch.
    EXPECT_TRUE(harness.RunUntil([this] { return fired > 0; }, 0.2));
    EXPECT_EQ(timer->time(), 0);
    harness.Advance(1);
    EXPECT_EQ(fired, 1);

    timer->Begin(0);
    harness.Frame();
    EXPECT_EQ(fired, 2);
}

TEST_F(SimpleTimerTest, StopNeverFiresAndBeginRestartsTheFullTime) {
    timer->Begin(2);
    harness.Advance(1);
    timer->Stop();
    harness.Advance(2);
    EXPECT_EQ(fired, 0);

    // One second was left when the timer stopped; still silent after 1.9, it has started again
    // from the full 2.
    timer->Begin(2);
    harness.Advance(1.9);
    EXPECT_EQ(fired, 0);
    harness.Advance(0.2);
    EXPECT_EQ(fired, 1);
}

TEST_F(SimpleTimerTest, ALaterEventReplacesTheEarlierOne) {
    bool second = false;
    timer->SetEvent([&second] { second = true; });
    timer->Begin(0);
    harness.Frame();
    EXPECT_TRUE(second);
    EXPECT_EQ(fired, 0);
}

TEST_F(SimpleTimerTest, GoesAwayWithItsScene) {
    engine::SceneManager::SetBuildList({{0, "first", [] {}}, {1, "second", [] {}}});
    const engine::Ref<SimpleTimer> kept = timer;
    timer->Begin(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(1));
    // Runs past the one second the timer was set to, so a surviving timer would have fired.
    harness.Advance(2);
    EXPECT_FALSE(kept);
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace app
