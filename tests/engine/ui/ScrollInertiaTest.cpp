/*
 * Flicks a list with simulated touches and watches how its content moves once the finger is up.
 * The fixture builds the view, its ScrollRect and the content and runs one frame. A test then
 * calls Flick, which returns with the release frame already run, and advances the harness to
 * compare positions and speed.
 */
#include "UiFixture.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace {

using engine::Input;
using engine::Vector2;

// A 200 × 400 view over a 200 × 4000 list hanging from the view's top, flicked upwards by 40
// pixels (80 units) a frame.
struct Inertia : UiTest {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;

    Inertia() {
        canvas->AddComponent<engine::EventSystem>();
        auto* view = Element("View", canvas, {0, 0}, {200, 400});
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        content = &Element("Content", view->gameObject(), {0, 0}, {0, 4000})->rectTransform();
        // Hung by its top edge, so y is 0 at the start of the list and grows as the content is
        // scrolled up.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        harness.Frame();
    }

    void Flick() {
        const Vector2 start = Screen({0, 0});
        Input::BeginTouch(0, start);
        harness.Frame();
        // Each step gets a frame of its own, so the drag keeps an even 80 units a frame, 2400 a
        // second at 30 frames.
        for (int step = 1; step <= 3; ++step) {
            Input::MoveTouch(0, start + Vector2(0, 40.0f * static_cast<float>(step)));
            harness.Frame();
        }
        Input::EndTouch(0);
        harness.Frame();
    }

    float Y() const { return content->anchoredPosition().y; }
};

TEST_F(Inertia, ReleasedContentGoesOnSlowingUntilItStops) {
    Flick();
    const float released = Y();
    // The speed of the last dragged frame, less one frame's slowing in the frame of the release.
    EXPECT_NEAR(scroll->velocity().y, 80 * 30 * std::pow(0.135, 1.0 / 30), 1);
    harness.Frame();
    const float first = Y() - released;
    harness.Frame();
    const float second = Y() - released - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first);
    harness.Advance(10);
    // Comparing with 0 leaves practically no tolerance, so the slowing has to end in a full stop,
    // not in a very small speed.
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    const float stopped = Y();
    harness.Frame();
    EXPECT_FLOAT_EQ(Y(), stopped);
    // The furthest scroll is the content's 4000 less the view's 400.
    EXPECT_LE(stopped, 3600) << "within bounds";
}

TEST_F(Inertia, StopMovementAndNoInertiaEndTheMovement) {
    Flick();
    scroll->StopMovement();
    const float stopped = Y();
    harness.Advance(1);
    EXPECT_FLOAT_EQ(Y(), stopped);

    scroll->inertia = false;
    Flick();
    const float released = Y();
    harness.Advance(1);
    EXPECT_FLOAT_EQ(Y(), released);
}

} // namespace
