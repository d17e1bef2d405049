#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Scripted input of a desktop run, one step a line, seconds from the start, in the order given;
// positions are screen pixels from the bottom left:
//   SECONDS tap X Y                   one finger down and up
//   SECONDS swipe X Y DX DY FRAMES    one finger moved by (DX, DY) over FRAMES frames
//   SECONDS pinch X Y FROM TO         two fingers about X Y, FROM pixels apart, moved to TO apart
//   SECONDS twist X Y DEGREES         two fingers 300 pixels apart turned about X Y
//   SECONDS snapshot FILE.png         the screen written to the file
struct ScriptedStep {
    double at = 0;
    std::string verb;
    std::vector<float> numbers;
    std::string file;
};

// None for a file that cannot be read or holds a line that is no step.
std::optional<std::vector<ScriptedStep>> ReadSteps(const std::string& path);

// The touches of a gesture step, one frame's worth each.
std::deque<std::function<void()>> Touches(const ScriptedStep& step);

} // namespace app
