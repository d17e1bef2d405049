#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using engine::BoxCollider;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Writes "<object> enter <other>" and "<object> exit <other>" into a shared log.
class TriggerLog : public engine::Component {
  public:
    static inline std::vector<std::string> log;
    static std::vector<std::string> Take() { return std::exchange(log, {}); }

    void OnTriggerEnter(engine::Collider* other) override { Write("enter", other); }
    void OnTriggerExit(engine::Collider* other) override { Write("exit", other); }

  private:
    void Write(const char* what, engine::Collider* other) {
        log.push_back(gameObject()->name + " " + what + " " + other->gameObject()->name);
    }
};

// A thin trigger plank turned 45 degrees about y, and a small box that moves about it.
struct Triggers : testing::Test {
    Triggers() {
        TriggerLog::Take();
        SceneObject* plank = SceneObject::Create("plank");
        plank->transform()->SetEulerAngles({0, 45, 0});
        gate = plank->AddComponent<BoxCollider>();
        gate->size = {4, 1, 0.2f};
        gate->isTrigger = true;
        plank->AddComponent<TriggerLog>();

        SceneObject* box = SceneObject::Create("mover");
        mover = box->AddComponent<BoxCollider>();
        mover->size = {0.2f, 0.2f, 0.2f};
        box->AddComponent<TriggerLog>();
        MoveTo(Vector3(0, 0, -3));
    }

    void MoveTo(Vector3 position) {
        mover->transform()->SetPosition(position);
        harness.Frame();
    }

    // From -2 to 2 along `along`, at `aside` from the plank's centre.
    void Pass(Vector3 along, Vector3 aside) {
        for (int step = -20; step <= 20; ++step)
            MoveTo(along * (step * 0.1f) + aside);
    }

    test::Harness harness;
    BoxCollider* gate = nullptr;
    BoxCollider* mover = nullptr;
};

TEST_F(Triggers, EnterAndExitOnceEachWhenABoxPassesThrough) {
    const Vector3 across = gate->transform()->forward();
    Pass(across, Vector3::zero());
    EXPECT_THAT(TriggerLog::Take(), ElementsAre("plank enter mover", "mover enter plank", "plank exit mover",
                                                "mover exit plank"));
}

TEST_F(Triggers, OrientedBoxesOnlyMeetWhereTheyTouch) {
    // Alongside the plank, half a unit off: inside its axis-aligned bounds all the way, never in it.
    const engine::Transform& plank = *gate->transform();
    Pass(plank.right(), plank.forward() * 0.5f);
    EXPECT_THAT(TriggerLog::Take(), IsEmpty());

    // Two boxes that are not triggers pass through each other unreported.
    gate->isTrigger = false;
    Pass(plank.forward(), Vector3::zero());
    EXPECT_THAT(TriggerLog::Take(), IsEmpty());
}

TEST_F(Triggers, ALeavingColliderEndsTheContactWithoutExit) {
    MoveTo(Vector3::zero());
    EXPECT_THAT(TriggerLog::Take(), ElementsAre("plank enter mover", "mover enter plank"));

    mover->SetEnabled(false);
    harness.Frame();
    EXPECT_THAT(TriggerLog::Take(), IsEmpty());

    mover->SetEnabled(true);
    harness.Frame();
    EXPECT_THAT(TriggerLog::Take(), ElementsAre("plank enter mover", "mover enter plank"));
}

} // namespace
