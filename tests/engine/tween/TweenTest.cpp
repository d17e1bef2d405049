/*
 * Checks the easing curve and the tween that moves one local axis over time. A tween runs as a
 * routine on a host component, so the fixture puts the host on the object being moved, and the
 * tests step time through the harness.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

TEST(Ease, OutBackOvershootsAndSettles) {
    struct Case {
        float t, value;
    };
    // The values above 1 at 0.5 and 0.75 are the overshoot, which is gone again at 1.
    const Case cases[] = {{0, 0}, {0.25f, 0.8174f}, {0.5f, 1.0877f}, {0.75f, 1.0641f}, {1, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Ease::OutBack(c.t), c.value, 1e-4f) << c.t;
}

struct Host : engine::Component {};

struct TweenTest : testing::Test {
    test::Harness harness;
    SceneObject* object = SceneObject::Create("Moved");
    Host* host = object->AddComponent<Host>();
};

TEST_F(TweenTest, MovesFromTheNextFrameAndEndsExactlyOnTarget) {
    object->transform()->localPosition = {5, 10, 7};
    engine::Tween::LocalMoveY(*host, object->transform(), 110, 0.1f, engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(object->transform()->localPosition.y, 10) << "not in the frame that asked";
    harness.Frame(); // a third of the way
    // One frame is a third of the 0.1 second tween, and the eased share applies to the 100 units
    // between 10 and 110.
    EXPECT_NEAR(object->transform()->localPosition.y, 10 + 100 * engine::Ease::OutBack(1.0f / 3), 1e-3f);
    harness.Advance(0.1);
    EXPECT_FLOAT_EQ(object->transform()->localPosition.y, 110);
    EXPECT_FLOAT_EQ(object->transform()->localPosition.x, 5) << "only y moves";
    EXPECT_FLOAT_EQ(object->transform()->localPosition.z, 7);
}

TEST_F(TweenTest, StopsWithItsHostOrItsTarget) {
    SceneObject* other = SceneObject::Create("Other");
    const engine::RoutineHandle stopped =
        engine::Tween::LocalMoveY(*host, object->transform(), 100, 1, engine::Ease::OutBack);
    engine::Tween::LocalMoveY(*host, other->transform(), 100, 1, engine::Ease::OutBack);
    harness.Frame();
    host->StopRoutine(stopped);
    const float at = object->transform()->localPosition.y;
    // Nobody stops this tween by its handle, so the loss of its target has to end it.
    engine::Destroy(other);
    harness.Advance(2); // must not touch the destroyed target
    EXPECT_FLOAT_EQ(object->transform()->localPosition.y, at);
    // A null target yields handle 0 instead of a running routine.
    EXPECT_EQ(engine::Tween::LocalMoveY(*host, nullptr, 1, 1, engine::Ease::OutBack), 0u);
}

} // namespace
