/*
 * Turns a text script into simulated finger input. ReadSteps parses and checks the file line by
 * line, and Touches expands one gesture step into a queue of closures, to be run one a frame from
 * the front. Finger positions are computed afresh from the step and its progress, so no state is
 * carried from one frame to the next.
 */
#include "app/ScriptedSteps.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace app {
namespace {

// Numbers each verb takes.
const std::map<std::string, std::size_t, std::less<>> kVerbs = {
    {"tap", 2}, {"swipe", 5}, {"pinch", 4}, {"twist", 3}, {"snapshot", 0}};

constexpr int kGestureFrames = 10;
constexpr float kTwistGap = 300;

// The fingers of a step after t (0 to 1) of its way.
std::vector<engine::Vector2> Fingers(const ScriptedStep& step, float t) {
    const std::vector<float>& n = step.numbers;
    // The four gesture verbs all begin with X and Y. A snapshot step has no numbers, so it must
    // not reach this function.
    const engine::Vector2 centre(n[0], n[1]);
    if (step.verb == "tap") return {centre};
    if (step.verb == "swipe") return {centre + engine::Vector2(n[2], n[3]) * t};
    const float apart = step.verb == "pinch" ? n[2] + (n[3] - n[2]) * t : kTwistGap;
    // A twist of 90 degrees stands at 45 when t is 0.5. Pinch keeps the angle 0, so its fingers
    // lie level, left and right of the centre.
    const float angle = step.verb == "twist" ? n[2] * t * engine::Mathf::Deg2Rad : 0;
    const engine::Vector2 half = engine::Vector2(std::cos(angle), std::sin(angle)) * (apart / 2);
    return {centre - half, centre + half};
}

// Zero for a tap means that Touches adds no move frame and never divides by the count.
int Frames(const ScriptedStep& step) {
    if (step.verb == "tap") return 0;
    if (step.verb == "swipe") return std::max(1, static_cast<int>(step.numbers[4]));
    return kGestureFrames;
}

} // namespace

std::optional<std::vector<ScriptedStep>> ReadSteps(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<ScriptedStep> steps;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        ScriptedStep step;
        if (!(words >> step.at >> step.verb)) continue; // blank lines
        const auto verb = kVerbs.find(step.verb);
        if (verb == kVerbs.end()) return std::nullopt;
        float number = 0;
        // The size is tested before the read. For a snapshot, a failed read of a number would
        // leave the stream unable to give the file name.
        while (step.numbers.size() < verb->second && words >> number)
            step.numbers.push_back(number);
        if (step.verb == "snapshot") words >> step.file;
        if (step.numbers.size() != verb->second || (step.verb == "snapshot") == step.file.empty())
            return std::nullopt;
        steps.push_back(std::move(step));
    }
    return steps;
}

// A gesture takes its move frames plus one to begin and one to end: 2 in all for a tap, 12 for a
// pinch. Each closure has its own copy of the step, so the queue may outlive the argument.
std::deque<std::function<void()>> Touches(const ScriptedStep& step) {
    std::deque<std::function<void()>> frames;
    const int count = Frames(step);
    const std::size_t fingers = Fingers(step, 0).size();
    frames.emplace_back([=] {
        const std::vector<engine::Vector2> at = Fingers(step, 0);
        for (std::size_t finger = 0; finger < fingers; ++finger)
            engine::Input::BeginTouch(static_cast<int>(finger), at[finger]);
    });
    for (int k = 1; k <= count; ++k)
        frames.emplace_back([=] {
            // k runs up to count, so the last move is at t = 1: a swipe by 100 over 4 frames
            // stands at 25, 50, 75 and 100.
            const std::vector<engine::Vector2> at = Fingers(step, static_cast<float>(k) / count);
            for (std::size_t finger = 0; finger < fingers; ++finger)
                engine::Input::MoveTouch(static_cast<int>(finger), at[finger]);
        });
    frames.emplace_back([=] {
        for (std::size_t finger = 0; finger < fingers; ++finger)
            engine::Input::EndTouch(static_cast<int>(finger));
    });
    return frames;
}

} // namespace app
