/*
 * Checks which life-cycle calls a component receives, in which order and in which frame. Tests
 * build objects through SceneObject, step frames through the harness, then compare the entries
 * that Recorder gathered since the last Take. Harness::Frame advances 1/30 s and so can bring
 * fixed steps; tests that want none pass 0.001 s to the runtime directly. Creation and activation
 * calls arrive at once, whereas destruction waits for the end of a frame, so a test must step a
 * frame before it expects OnDestroy.
 */
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::SceneObject;
using testing::ElementsAre;

namespace {

struct Lifecycle : testing::Test {
    // The log is static and outlives the harness, whose teardown still writes OnDisable and
    // OnDestroy entries. Without this Take they would show up in the next test.
    Lifecycle() { Recorder::Take(); }
    test::Harness harness;
};

TEST_F(Lifecycle, CallsWithinFramesFromCreationToDestruction) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_THAT(Recorder::Take(), ElementsAre("a.Awake", "a.OnEnable"));

    harness.Frame(); // 1/30 s: one fixed step of 0.02
    EXPECT_THAT(Recorder::Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    engine::Destroy(a);
    engine::Destroy(a); // repeating is harmless
    // Destroy only schedules the removal, so nothing is logged yet. The object still gets its full
    // next frame, and the repeated request adds no second OnDestroy.
    EXPECT_TRUE(Recorder::Take().empty());
    harness.Frame(); // 2/30 s: steps at 0.04 and 0.06
    EXPECT_THAT(Recorder::Take(), ElementsAre("a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                              "a.OnDisable", "a.OnDestroy"));
    harness.Frame();
    EXPECT_TRUE(Recorder::Take().empty());
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        void Update() override {
            // The new component wakes inside AddComponent but sits out the rest of this frame,
            // LateUpdate included. The null check keeps later frames from spawning more.
            if (!spawned) spawned = gameObject()->AddComponent<Recorder>();
        }
        Recorder* spawned = nullptr;
    };
    SceneObject* s = SceneObject::Create("s");
    s->AddComponent<Spawner>();
    harness.Frame();
    EXPECT_THAT(Recorder::Take(), ElementsAre("s.Awake", "s.OnEnable"));
    harness.Frame();
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("s.Start", "s.FixedUpdate", "s.FixedUpdate", "s.Update", "s.LateUpdate"));
}

TEST_F(Lifecycle, EachPassReachesTheComponentsThatOverrideItInCreationOrder) {
    struct Updating : engine::Component {
        void Update() override { Recorder::log.push_back(gameObject()->name + ".Update"); }
    };
    // Declares no Update of its own: a pass must also reach components that inherit the override.
    struct InheritsUpdate : Updating {};
    struct LateOnly : engine::Component {
        void LateUpdate() override { Recorder::log.push_back(gameObject()->name + ".LateUpdate"); }
    };
    struct Idle : engine::Component {};
    // Created first but logged last, because the Update pass finishes for all objects before the
    // LateUpdate pass begins.
    SceneObject::Create("a")->AddComponent<LateOnly>();
    SceneObject* b = SceneObject::Create("b");
    b->AddComponent<Idle>();
    b->AddComponent<Updating>();
    SceneObject::Create("c")->AddComponent<InheritsUpdate>();
    harness.Frame();
    EXPECT_THAT(Recorder::Take(), ElementsAre("b.Update", "c.Update", "a.LateUpdate"));
    engine::Destroy(b);
    harness.Frame();
    // The scheduled destruction of b takes effect after this frame's passes, so b.Update appears
    // once more and is gone from the next frame on.
    EXPECT_THAT(Recorder::Take(), ElementsAre("b.Update", "c.Update", "a.LateUpdate"));
    harness.Frame();
    EXPECT_THAT(Recorder::Take(), ElementsAre("c.Update", "a.LateUpdate"));
}

TEST(FixedSteps, CountPerFrameFollowsTheFixedTime) {
    struct Counter : engine::Component {
        void FixedUpdate() override {
            ++steps;
            // Inside a fixed step deltaTime reads the step length; the check after Frame below
            // shows that it returns to the frame's own value.
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
        }
        int steps = 0;
    };
    struct Case {
        double deltaTime;
        std::vector<int> stepsPerFrame;
    };
    // A step runs once its fixed time is reached, ties included. With 0.05 the first frame covers
    // 0.02 and 0.04, and the second, ending at 0.10, covers 0.06, 0.08 and 0.10: hence 2, then 3.
    // With 0.01 the first step falls due only in the second frame.
    for (const Case& c : {Case{0.05, {2, 3, 2, 3}}, Case{0.01, {0, 1, 0, 1}}, Case{0.1, {5, 5}},
                          Case{1.0 / 30, {1, 2, 2, 1, 2, 2}}}) {
        // A harness per case starts game time at zero again; leftover time from the previous case
        // would shift the counts.
        test::Harness harness;
        auto* counter = SceneObject::Create("c")->AddComponent<Counter>();
        std::vector<int> counted;
        for (std::size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
            counter->steps = 0;
            harness.runtime().Frame(c.deltaTime);
            counted.push_back(counter->steps);
            EXPECT_FLOAT_EQ(engine::Time::deltaTime(), static_cast<float>(c.deltaTime));
        }
        EXPECT_EQ(counted, c.stepsPerFrame) << "dt " << c.deltaTime;
    }
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsEnabled) {
    SceneObject* a = SceneObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    // AddComponent has already run Awake and OnEnable, so disabling logs OnDisable at once. Start
    // is postponed, not lost: it comes in the first frame that finds the component enabled.
    recorder->SetEnabled(false);
    harness.Frame();
    EXPECT_THAT(Recorder::Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    recorder->SetEnabled(true);
    harness.Frame();
    // Two steps, for 0.04 and 0.06. The step at 0.02 passed while the component was disabled and
    // is not made up.
    EXPECT_THAT(Recorder::Take(), ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.FixedUpdate",
                                              "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = SceneObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Recorder::Take().empty()) << "no Awake while the parent is inactive";
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf reports the object's own flag, which the parent does not touch; activeInHierarchy
    // also takes the ancestors into account.
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_THAT(Recorder::Take(), ElementsAre("c.Awake", "c.OnEnable"));
    child->transform()->SetParent(nullptr);
    parent->SetActive(false);
    EXPECT_TRUE(Recorder::Take().empty()) << "no longer below the parent";

    child->transform()->SetParent(parent->transform()); // under an inactive parent
    // Moving an active object below an inactive one disables it immediately, without waiting for a
    // frame.
    EXPECT_THAT(Recorder::Take(), ElementsAre("c.OnDisable"));
}

TEST_F(Lifecycle, DestroyGoesChildrenFirstWithDisableThenDestroy) {
    SceneObject* root = SceneObject::Create("root");
    // The recorders are added in the order a, b, a1, root, which differs from the tree order. The
    // update entries below follow the former, the destruction entries the latter, children before
    // parents.
    for (const char* name : {"a", "b"}) {
        SceneObject* child = SceneObject::Create(name);
        child->transform()->SetParent(root->transform());
        child->AddComponent<Recorder>();
    }
    SceneObject* grandchild = SceneObject::Create("a1");
    grandchild->transform()->SetParent(root->transform()->Find("a"));
    grandchild->AddComponent<Recorder>();
    root->AddComponent<Recorder>();
    SceneObject* sleeping = SceneObject::Create("z");
    sleeping->SetActive(false);
    // Added while its object is inactive, so Awake has not run; a component that never woke gets
    // no OnDestroy either.
    sleeping->AddComponent<Recorder>();
    sleeping->transform()->SetParent(root->transform());
    Recorder::Take();

    // A Ref does not keep its target alive. Both serve to show when the objects really go.
    engine::Ref<SceneObject> kept(root);
    engine::Ref<Recorder> keptComponent(grandchild->GetComponent<Recorder>());
    harness.runtime().Frame(0.001); // Start calls; short frames make no fixed steps
    engine::Destroy(root);
    EXPECT_TRUE(kept) << "destruction waits for the end of the frame";
    EXPECT_TRUE(keptComponent);
    Recorder::Take();
    harness.runtime().Frame(0.001);
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("a.Update", "b.Update", "a1.Update", "root.Update", "a.LateUpdate",
                            "b.LateUpdate", "a1.LateUpdate", "root.LateUpdate", "a1.OnDisable",
                            "a1.OnDestroy", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy",
                            "root.OnDisable", "root.OnDestroy"))
        << "the never-active object gets no calls";
    EXPECT_FALSE(kept);
    EXPECT_FALSE(keptComponent);
    EXPECT_EQ(harness.runtime().activeScene().rootCount(), 0);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    SceneObject* a = SceneObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    Recorder::Take();
    engine::Destroy(recorder);
    ErrorCapture capture;
    engine::Destroy(a->transform());
    EXPECT_THAT(capture.errors, ElementsAre("Destroy: a Transform goes only with its object"));
    harness.runtime().Frame(0.001);
    // Destroyed before its first frame, the component still gets Start and the updates of that
    // frame, then the two closing calls.
    EXPECT_THAT(Recorder::Take(),
                ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    ASSERT_NE(a->transform(), nullptr);
    EXPECT_FALSE(a->destroyed());
}

TEST_F(Lifecycle, FailingCallsAreLoggedAndTheFrameGoesOn) {
    struct Failing : engine::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    ErrorCapture capture;
    SceneObject::Create("bad")->AddComponent<Failing>();
    // Created after the failing object and so updated after it: its Update entry proves that the
    // pass continued past the exception.
    SceneObject::Create("good")->AddComponent<Recorder>();
    Recorder::Take();
    harness.runtime().Frame(0.001);
    EXPECT_THAT(capture.errors, ElementsAre("Update of \"bad\" failed: boom"));
    EXPECT_THAT(Recorder::Take(), ElementsAre("good.Start", "good.Update", "good.LateUpdate"));
}

TEST(RuntimeTeardown, DestroysEverythingAndAllowsAFreshRuntime) {
    // This test does not use the fixture, so it has to empty the shared log itself.
    Recorder::Take();
    {
        test::Harness harness;
        SceneObject* kept = SceneObject::Create("kept");
        kept->AddComponent<Recorder>();
        engine::DontDestroyOnLoad(kept);
        SceneObject::Create("plain")->AddComponent<Recorder>();
        Recorder::Take();
    }
    // Leaving the block ends the runtime, which also destroys objects kept by DontDestroyOnLoad.
    // The order between the two objects is left open.
    EXPECT_THAT(Recorder::Take(), testing::UnorderedElementsAre("kept.OnDisable", "kept.OnDestroy",
                                                                "plain.OnDisable", "plain.OnDestroy"));
    EXPECT_FALSE(engine::Runtime::Exists());
    EXPECT_THROW(SceneObject::Create("x"), std::logic_error);
    test::Harness again;
    EXPECT_EQ(again.runtime().activeScene().rootCount(), 0);
}

} // namespace
