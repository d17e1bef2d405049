/*
 * Follows a loading screen's percentage from two sides. The first test drives the counting rule
 * alone with made-up progress values; the others run the real screen frame by frame against the
 * hub's percentage and then a held scene load. The count rises by at most one a frame, and the
 * load is let go only when it reaches 100, so the scene must not change any earlier.
 */
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/LoadingPercent.h"
#include "tests/shell/ShellFixture.h"

#include <vector>

namespace {

using app::LoadingPercent;

// NextCount is called frames times with the same progress, after which the count must equal
// countAfter. The count carries over into the next phase.
struct Phase {
    float progress;
    int frames;
    int countAfter;
};

struct FollowCase {
    const char* name;
    int start;
    std::vector<Phase> phases;
};

// Below 0.9 the target is the progress in percent, and from 0.9 on it is 100. Starting at 40 with
// 0.5, nine frames give 49 and fifty more stop at 50. A count of 60 above a progress of 0.3 waits
// instead of falling back.
TEST(LoadingPercentTest, FollowsTheLoadOneStepAFrameAndNeverGoesDown) {
    const FollowCase cases[] = {
        {"stuck below 0.9 stops at the last target", 40, {{0.5f, 9, 49}, {0.5f, 50, 50}, {0.89f, 200, 89}}},
        {"data phase 78, then 0.85, then 0.9",
         78,
         {{0.85f, 6, 84}, {0.85f, 30, 85}, {0.9f, 14, 99}, {0.9f, 1, 100}}},
        {"count above the progress waits for 0.9", 60, {{0.3f, 50, 60}, {0.6f, 50, 60}, {0.9f, 40, 100}}},
        {"100 stays", 100, {{1.0f, 5, 100}, {0.2f, 5, 100}}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        int count = c.start;
        for (const Phase& phase : c.phases) {
            for (int frame = 0; frame < phase.frames; ++frame) {
                const int next = LoadingPercent::NextCount(count, phase.progress);
                ASSERT_TRUE(next == count || next == count + 1) << count << " -> " << next;
                count = next;
            }
            EXPECT_EQ(count, phase.countAfter) << "at progress " << phase.progress;
        }
    }
}

struct LoadingScreenTest : ShellTest {
    LoadingScreenTest() {
        engine::SceneManager::SetBuildList({{1, "Next", [] {}}});
    }
    LoadingPercent* veil() const { return root->GetComponentInChildren<LoadingPercent>(); }
};

TEST_F(LoadingScreenTest, CountsThroughTheDataPhaseThenReleasesTheHeldLoadOnlyAt100) {
    bool errListenerCalled = false;
    app::EventManager::Instance().RegisterEvent(app::EventKey::OnReturnErr,
                                                [&](const std::any&) { errListenerCalled = true; });
    hub->percentage = 78;
    for (int frame = 0; frame < 78; ++frame)
        harness.Frame();
    EXPECT_EQ(veil()->curProgressVaule, 78);
    EXPECT_EQ(veil()->text->text, "78%");
    EXPECT_EQ(veil()->slider->value(), 78);
    harness.Advance(1);
    EXPECT_EQ(veil()->curProgressVaule, 78);

    hub->load = engine::SceneManager::LoadSceneAsync(1);
    // Holds the finished load back, so that the change of scene depends on the screen's
    // permission.
    hub->load->allowSceneActivation = false;
    const auto load = hub->load;
    const std::string entry = engine::SceneManager::GetActiveScene().name();
    // Turns false once the screen is destroyed with its scene, which ends the loop below; a plain
    // pointer would dangle.
    engine::Ref<LoadingPercent> shown(veil());
    int last = 78;
    int frames = 0;
    // The limit of 100 frames makes a load that is never released fail the count below instead of
    // hanging the test.
    while (shown && frames < 100) {
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), entry);
        harness.Frame();
        ++frames;
        if (shown) {
            EXPECT_LE(shown->curProgressVaule - last, 1);
            last = shown->curProgressVaule;
            EXPECT_LT(last, 100);
            EXPECT_EQ(hub->shown, 0);
        }
    }
    // One frame takes the load, then 22 steps from 78 to 100; the scene changes in the frame of 100.
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(last, 99);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Next");
    EXPECT_EQ(hub->shown, 1);
    // The listener registered in the first scene must no longer be called after the change.
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnReturnErr, 500);
    EXPECT_FALSE(errListenerCalled);
}

// With no hub to give a percentage the screen keeps running, but its count has nothing to follow.
TEST_F(LoadingScreenTest, WithoutAHubTheCountStaysAtZero) {
    hub->gameObject()->SetActive(false);
    engine::Destroy(hub->gameObject());
    harness.Advance(1);
    EXPECT_EQ(veil()->curProgressVaule, 0);
    EXPECT_EQ(veil()->text->text, "0%");
}

} // namespace
