/*
 * Runs a scripted immediate-mode GUI in which drawing a control and asking for its input are one
 * call. BeginPass moves the queued input into the pass, controls take events from it in drawing
 * order, and EndPass settles the keyboard focus and publishes what was drawn. All of this lives in
 * one State, apart from the public color and skin. Clicks and holds by text look in the last
 * finished pass, so they find nothing before the first EndPass.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Debug.h"

#include <optional>
#include <utility>

namespace engine {
namespace {

// A control marks the event it takes as used, so where a button and a field overlap, the one drawn
// first gets the click.
struct InputEvent {
    enum class Kind { Click, Type, Return } kind;
    Vector2 point;
    std::string text;
    bool used = false;
    int field = -1; // the text field a click landed on
};

struct State {
    std::vector<InputEvent> queued;
    std::vector<InputEvent> pass;
    std::vector<GUIDrawn> drawing;
    std::vector<GUIDrawn> last;
    bool inPass = false;
    int fields = 0;              // text fields drawn so far in the pass; a field's number is its control id
    int focus = -1;              // the text field that has the keyboard
    std::optional<Vector2> held; // the pointer held down, for repeat buttons
};

State& state() {
    static State s;
    return s;
}

bool InPass(const char* call) {
    if (state().inPass) return true;
    Debug::LogError(std::string("GUI.") + call + " is only drawn from OnGUI");
    return false;
}

// Colour and font size are copied at the moment of drawing, so later changes to them leave earlier
// records alone.
void Record(GUIControl control, const Rect& position, const std::string& text, const GUIStyle& style) {
    state().drawing.push_back({control, position, text, GUI::color, style.fontSize});
}

void EraseLastCharacter(std::string& text) {
    // "é" is the bytes C3 A9: A9 matches the continuation pattern and goes here, then C3 goes
    // below, so one whole character is erased.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back(); // continuation bytes of a UTF-8 sequence
    if (!text.empty()) text.pop_back();
}

// Characters are applied in order to the end of the text: "ab\bc" typed into an empty field gives
// "ac". An erase can also reach text that was there before.
void Apply(std::string& text, std::string_view typed) {
    for (const char c : typed) {
        if (c == '\b')
            EraseLastCharacter(text);
        else if (c != '\n' && c != '\r') // a one-line field
            text += c;
    }
}

} // namespace

void GUI::Label(const Rect& position, const std::string& text) {
    if (InPass("Label")) Record(GUIControl::Label, position, text, skin.label);
}

bool GUI::Button(const Rect& position, const std::string& text) {
    if (!InPass("Button")) return false;
    Record(GUIControl::Button, position, text, skin.button);
    // Takes one click per call; a second click on the same spot stays for a control drawn later,
    // or is dropped when the pass ends.
    for (InputEvent& event : state().pass) {
        if (!event.used && event.kind == InputEvent::Kind::Click && position.Contains(event.point)) {
            event.used = true;
            return true;
        }
    }
    return false;
}

bool GUI::RepeatButton(const Rect& position, const std::string& text) {
    if (!InPass("RepeatButton")) return false;
    Record(GUIControl::Button, position, text, skin.button);
    // A hold is not used up, so overlapping repeat buttons all report it. A queued click does not
    // count as one.
    return state().held && position.Contains(*state().held);
}

std::string GUI::TextField(const Rect& position, const std::string& text) {
    if (!InPass("TextField")) return text;
    State& s = state();
    // The number is the field's place in drawing order, so the focus stays with a field across
    // passes as long as the fields before it stay the same in number.
    const int id = s.fields++;
    std::string edited = text;
    // Events are walked in the order they were queued, so a click, "ab" and a Return in one pass
    // focus the field, add the text and end the editing. Text after that Return is left unused
    // here.
    for (InputEvent& event : s.pass) {
        if (event.kind == InputEvent::Kind::Click) {
            if (!event.used && position.Contains(event.point)) {
                event.used = true;
                event.field = id;
                s.focus = id;
            } else if (s.focus == id) {
                s.focus = -1; // clicked away; a field drawn later may still take the click
            }
        } else if (!event.used && s.focus == id) {
            event.used = true;
            if (event.kind == InputEvent::Kind::Type)
                Apply(edited, event.text);
            else
                s.focus = -1;
        }
    }
    Record(GUIControl::TextField, position, edited, skin.textField);
    return edited;
}

const std::vector<GUIDrawn>& GUI::LastPass() {
    return state().last;
}

void GUI::Click(Vector2 point) {
    state().queued.push_back({InputEvent::Kind::Click, point, {}});
}

namespace {

// The pointer refers into the last pass's list and is good until the next EndPass or Reset
// replaces it.
const GUIDrawn* Drawn(std::string_view text) {
    for (const GUIDrawn& drawn : state().last)
        if (drawn.text == text) return &drawn;
    return nullptr;
}

} // namespace

bool GUI::Click(std::string_view text) {
    const GUIDrawn* drawn = Drawn(text);
    if (drawn) Click(drawn->position.center());
    return drawn;
}

void GUI::Hold(Vector2 point) {
    state().held = point;
}

bool GUI::Hold(std::string_view text) {
    const GUIDrawn* drawn = Drawn(text);
    if (drawn) Hold(drawn->position.center());
    return drawn;
}

void GUI::ReleaseHold() {
    state().held.reset();
}

void GUI::Type(std::string_view characters) {
    state().queued.push_back({InputEvent::Kind::Type, {}, std::string(characters)});
}

void GUI::PressReturn() {
    state().queued.push_back({InputEvent::Kind::Return, {}, {}});
}

void GUI::BeginPass() {
    State& s = state();
    // The queue is left empty, so input queued while components draw waits for the next pass.
    s.pass = std::exchange(s.queued, {});
    s.drawing.clear();
    s.fields = 0;
    s.inPass = true;
    color = Color::white();
    skin = {};
}

void GUI::EndPass() {
    State& s = state();
    // Replayed in order: a click gives the keyboard to the field it landed on, or to nobody; a
    // Return a field took ends its editing.
    for (const InputEvent& event : s.pass) {
        // Needed because each field sees all the events before the next field is drawn. With
        // clicks on field 1 and then field 0, field 1 is drawn last and leaves the focus at -1;
        // the replay sets 1, then 0. A click taken by a button carries field -1 and so clears the
        // focus.
        if (event.kind == InputEvent::Kind::Click)
            s.focus = event.field;
        else if (event.kind == InputEvent::Kind::Return && event.used)
            s.focus = -1;
    }
    if (s.focus >= s.fields) s.focus = -1; // the field is no longer drawn
    // Events that no control took are dropped here, not kept for the next pass.
    s.pass.clear();
    // The vector behind LastPass stays the same object, but its elements are replaced, so pointers
    // to them do not outlast this line.
    s.last = std::move(s.drawing);
    s.drawing.clear();
    s.inPass = false;
}

void GUI::Reset() {
    state() = State{};
    color = Color::white();
    skin = {};
}

} // namespace engine
