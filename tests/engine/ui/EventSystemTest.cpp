/*
 * Checks how pointer, key and wheel input finds its way to UI elements. Logging components write
 * each event they receive into one shared list, and the tests compare that list with the expected
 * order. Input calls only set the state of the devices; the event system acts on it when the
 * harness runs a frame, except for the direct queries and the click helper, which answer at once.
 * Raycasts decide which element is meant, and the handler may sit on a parent of the element hit.
 */
#include "engine/ui/EventSystem.h"

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "tests/engine/core/Recorder.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using engine::EventSystem;
using engine::Input;
using engine::PointerEventData;
using engine::SceneObject;
using engine::Vector2;

namespace {

// Turns objects into names, so that a failed comparison prints something readable.
std::vector<std::string> Names(const std::vector<SceneObject*>& elements) {
    std::vector<std::string> names;
    for (const SceneObject* element : elements)
        names.push_back(element->name);
    return names;
}

// Writes "<object>.<event>" for each press, release and click it receives.
class TapLog : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler {
  public:
    // Shared by all instances and by the derived loggers, so the entries show the order of events
    // across elements as well as within one.
    static inline std::vector<std::string> log;

    void OnPointerDown(const PointerEventData&) override { Write("down"); }
    void OnPointerUp(const PointerEventData&) override { Write("up"); }
    void OnPointerClick(const PointerEventData&) override { Write("click"); }

  protected:
    void Write(const char* event) { log.push_back(gameObject()->name + "." + event); }
};

// ... and the drag events.
class PointerLog : public TapLog,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
  public:
    // Kept beside the log, with one entry for each "drag" written there.
    static inline std::vector<Vector2> deltas;

    void OnBeginDrag(const PointerEventData&) override { Write("begin"); }
    void OnDrag(const PointerEventData& eventData) override {
        Write("drag");
        deltas.push_back(eventData.delta);
    }
    void OnEndDrag(const PointerEventData&) override { Write("end"); }
};

struct Events : UiTest {
    EventSystem* events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();

    // The logs are static and outlive a test, so each test has to start by emptying them.
    Events() {
        TapLog::log.clear();
        PointerLog::deltas.clear();
    }

    // Hands over the log and leaves it empty, so that each check sees only what came after the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(TapLog::log, {}); }

    void Touch(Vector2 screenPoint) {
        Input::BeginTouch(0, screenPoint);
        harness.Frame();
    }
    void Drag(Vector2 screenPoint) {
        Input::MoveTouch(0, screenPoint);
        harness.Frame();
    }
    void Lift() {
        Input::EndTouch(0);
        harness.Frame();
        harness.Frame(); // the ended touch goes away
    }
};

TEST_F(Events, RaycastListsTargetsTopmostFirst) {
    auto* back = Element("Back", canvas, {0, 0}, {400, 400});
    Element("BackChild", back->gameObject(), {0, 0}, {100, 100});
    Element("Front", canvas, {50, 0}, {100, 100});
    // The next three lie under the tested point too, but each is shut out for a reason of its own:
    // no raycast target, an inactive object, or a disabled graphic.
    Element("NoTarget", canvas, {0, 0}, {100, 100})->raycastTarget = false;
    Element("Hidden", canvas, {0, 0}, {100, 100})->gameObject()->SetActive(false);
    Element("Disabled", canvas, {0, 0}, {100, 100})->SetEnabled(false);

    SceneObject* over = SceneObject::Create("Over");
    over->AddComponent<engine::Canvas>()->sortingOrder = 1;
    Element("Overlay", over, {0, 0}, {20, 20});
    SceneObject* under = SceneObject::Create("Under"); // created later, but sorted below
    under->AddComponent<engine::Canvas>()->sortingOrder = -1;
    Element("Underlay", under, {0, 0}, {20, 20});

    // x 5 lies in Front, which spans 0 to 100, and also in BackChild, Back and both small squares.
    // The canvas order decides first; within a canvas, later siblings lie above earlier ones and
    // children above their parent.
    EXPECT_EQ(Names(EventSystem::RaycastAll(Screen({5, 0}))),
              (std::vector<std::string>{"Overlay", "Front", "BackChild", "Back", "Underlay"}));
    // Only Back, which spans -200 to 200, reaches as far as x -150.
    EXPECT_EQ(Names(EventSystem::RaycastAll(Screen({-150, 0}))), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(EventSystem::RaycastAll(Screen({300, 0})).empty());

    over->SetActive(false);
    EXPECT_EQ(Names(EventSystem::RaycastAll(Screen({5, 0}))).front(), "Front");
}

TEST_F(Events, ClickOnlyWhenReleasedOnThePressedElement) {
    // The handler sits on the parent: events go up from the element hit.
    auto* a = Element("A", canvas, {-200, 0}, {200, 200});
    a->gameObject()->AddComponent<TapLog>();
    Element("AChild", a->gameObject(), {0, 0}, {50, 50});
    Element("B", canvas, {200, 0}, {200, 200})->gameObject()->AddComponent<TapLog>();

    // The touch hits AChild, which has no handler, so A receives the event.
    Touch(Screen({-200, 0}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.down"}));
    Lift();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.up", "A.click"}));

    // A press that comes up elsewhere: the pressed element gets its up but no click.
    Input::SetMouseButton(0, true);
    Input::MoveMouse(Screen({-200, 0}));
    harness.Frame();
    // The move and the release fall in the same frame, so the release is already judged at the new
    // place, over B. B gets nothing, as it was never pressed.
    Input::MoveMouse(Screen({200, 0}));
    Input::SetMouseButton(0, false);
    harness.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.down", "A.up"}));
}

TEST_F(Events, DragBeginsPastTheThresholdAndCancelsTheClick) {
    Element("Pad", canvas, {0, 0}, {800, 800})->gameObject()->AddComponent<PointerLog>();
    const Vector2 start = Screen({0, 0});
    Touch(start);
    Drag(start + Vector2(5, 0)); // under the threshold
    EXPECT_EQ(Take(), (std::vector<std::string>{"Pad.down"}));
    // Crossing the threshold sends the begin and the first drag in the same frame.
    Drag(start + Vector2(20, 0));
    Drag(start + Vector2(20, 30));
    Lift();
    // The release still sends its up, followed by the end of the drag, but no click.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Pad.begin", "Pad.drag", "Pad.drag", "Pad.up", "Pad.end"}));
    ASSERT_EQ(PointerLog::deltas.size(), 2u);
    // The delta counts from the previous frame, not from the press: 20 - 5 = 15.
    EXPECT_EQ(PointerLog::deltas[0], Vector2(15, 0));
    EXPECT_EQ(PointerLog::deltas[1], Vector2(0, 30));
}

TEST_F(Events, ClickHelperTapsThroughTheRaycast) {
    auto* button =
        Element("Button", canvas, {0, 0}, {200, 100})->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    // The result tells whether the tap reached the element, and the tap also selects the button.
    EXPECT_TRUE(events->Click(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());

    button->interactable = false;
    // The tap still lands on a button that is not interactable, so the helper returns true
    // although no click is counted.
    EXPECT_TRUE(events->Click(button->gameObject()));
    EXPECT_EQ(clicks, 1) << "not interactable";
    button->interactable = true;

    // Created later, the cover lies above the button and takes the tap. It is nothing that can be
    // selected, so the old selection is cleared.
    auto* cover = Element("Cover", canvas, {0, 0}, {400, 400});
    EXPECT_FALSE(events->Click(button->gameObject()));
    EXPECT_EQ(clicks, 1) << "covered";
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    cover->raycastTarget = false;
    Input::MoveMouse(Screen({0, 0}));
    Input::SetMouseButton(0, true);
    // The press and the release must both be noticed although the button is up again when the
    // frame runs.
    Input::SetMouseButton(0, false); // down and up within one frame
    harness.Frame();
    EXPECT_EQ(clicks, 2);

    // Starts capturing only here, so that the two errors counted come from the two calls that
    // cannot work: one on an inactive object and one on null.
    ErrorCapture errors;
    cover->gameObject()->SetActive(false);
    EXPECT_FALSE(events->Click(cover->gameObject()));
    EXPECT_FALSE(events->Click(nullptr));
    EXPECT_EQ(errors.errors.size(), 2u);
}

TEST_F(Events, PointerOverAnElement) {
    Element("Panel", canvas, {0, 0}, {200, 200});
    Input::MoveMouse(Screen({0, 0}));
    // No frame has run since the mouse moved: the query uses the current position.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    Input::MoveMouse(Screen({300, 0}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // The mouse is still outside the panel at x 300, so only the touch can make this true.
    Input::BeginTouch(3, Screen({50, 50})); // a touch wins over the mouse
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

// Writes "<object>.submit" and "<object>.scroll <amount>".
class SubmitScrollLog : public TapLog, public engine::ISubmitHandler, public engine::IScrollHandler {
  public:
    void OnSubmit() override { Write("submit"); }
    void OnScroll(const PointerEventData& eventData) override {
        // The cast drops the decimals, so that an amount of 3 is logged as "3".
        log.push_back(gameObject()->name + ".scroll " +
                      std::to_string(static_cast<int>(eventData.scrollDelta)));
    }
};

TEST_F(Events, ReturnSubmitsTheSelectedElementAndTheWheelScrollsWhatIsUnderTheMouse) {
    auto* field = Element("Field", canvas, {-200, 0}, {200, 200});
    // The button makes the field selectable, so that the tap below selects it.
    field->gameObject()->AddComponent<engine::Button>();
    field->gameObject()->AddComponent<SubmitScrollLog>();
    Element("Other", canvas, {200, 0}, {200, 200})->gameObject()->AddComponent<SubmitScrollLog>();

    // Nothing selected yet: Return reaches nobody.
    Input::SetKey(engine::KeyCode::Return, true);
    harness.Frame();
    Input::SetKey(engine::KeyCode::Return, false);
    harness.Frame();
    EXPECT_TRUE(Take().empty());

    Touch(Screen({-200, 0}));
    Lift();
    // Throws away the entries of the tap, which only served to select the field.
    Take();
    Input::SetKey(engine::KeyCode::Return, true);
    harness.Frame();
    harness.Frame(); // held, not pressed again
    Input::SetKey(engine::KeyCode::Return, false);
    harness.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Field.submit"}));

    // The wheel goes by the mouse position, not by the selection, which is still on Field.
    Input::MoveMouse(Screen({200, 0}));
    Input::Scroll(3);
    harness.Frame();
    // A second frame shows that one turn of the wheel is delivered once and not repeated.
    harness.Frame();
    // Other ends at x 300, so this turn of the wheel reaches nobody.
    Input::MoveMouse(Screen({600, 0}));
    Input::Scroll(1);
    harness.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Other.scroll 3"}));
}

} // namespace
