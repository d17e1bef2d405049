#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GUIControl { Label, Button, TextField };

// 0 is the default font size.
struct GUIStyle {
    int fontSize = 0;
};

struct GUISkin {
    GUIStyle label;
    GUIStyle button;
    GUIStyle textField;
};

// One control as a pass drew it: GUI space is pixels, origin at the top left, y downward.
struct GUIDrawn {
    GUIControl control = GUIControl::Label;
    Rect position;
    std::string text;
    Color color;
    int fontSize = 0;
};

// The immediate-mode GUI. The frame loop runs one pass per frame in which components draw their
// controls from OnGUI. Headless: each pass's controls are recorded for whoever shows or checks
// them. Input is scripted: everything queued since the last pass is taken by the next one, each
// control taking what is meant for it as it is drawn. Main thread only.
class GUI {
  public:
    // Applied to the controls drawn after it is set. The pass starts with white and the default skin.
    static inline Color color = Color::white();
    static inline GUISkin skin;

    static void Label(const Rect& position, const std::string& text);
    // Whether the control was clicked in this pass.
    static bool Button(const Rect& position, const std::string& text);
    // Whether the control is held down in this pass: true on every pass while it is held.
    static bool RepeatButton(const Rect& position, const std::string& text);
    // The edited text. A click on the field gives it the keyboard; typed characters then go to
    // it, and Return ends the editing.
    static std::string TextField(const Rect& position, const std::string& text);

    // The controls of the last finished pass, in drawing order.
    static const std::vector<GUIDrawn>& LastPass();

    // Scripted input for the next pass. A click outside every text field takes the keyboard away.
    static void Click(Vector2 point);
    // A click at the centre of the first control of the last pass showing `text`; false when
    // there is none.
    static bool Click(std::string_view text);
    // Holds the pointer down at the point, for the passes until ReleaseHold.
    static void Hold(Vector2 point);
    // Holds the centre of the first control of the last pass showing `text`; false when there is none.
    static bool Hold(std::string_view text);
    static void ReleaseHold();
    // "\b" erases the character before the end.
    static void Type(std::string_view characters);
    static void PressReturn();

    // The frame loop's pass; GUI calls outside one are refused with an error.
    static void BeginPass();
    static void EndPass();
    // Nothing recorded, queued or focused: a fresh start for each run.
    static void Reset();
};

} // namespace engine
