/*
 * Turns a session's JSON text into an ARScript or a single error message. Load reads the file and
 * passes its folder on to Parse, which reads the steps in order through ReadStep and its helpers.
 * These throw at the first malformed value and Parse catches, so a script is accepted whole or
 * refused whole.
 */
#include "engine/ar/ARScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine::ar {
namespace {

using Json = nlohmann::json;

// A script is a short timeline; deeper nesting is a broken file, refused before anything recurses.
constexpr int kMaxDepth = 16;

Vector3 ReadVector(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw std::runtime_error(std::string(what) + " is not three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Both keys are optional, and a missing one keeps Pose's default; a key that is present must be
// well formed.
Pose ReadPose(const Json& value, const char* what) {
    if (!value.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
    Pose pose;
    if (value.contains("position")) pose.position = ReadVector(value["position"], "a position");
    if (value.contains("rotation"))
        pose.rotation = Quaternion::Euler(ReadVector(value["rotation"], "a rotation"));
    return pose;
}

TrackingState ReadTracking(const Json& value) {
    // A value that is not a string becomes an empty name, which matches no state and ends in the
    // same error.
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "stopped") return TrackingState::Stopped;
    if (name == "tracking") return TrackingState::Tracking;
    if (name == "lost") return TrackingState::Lost;
    throw std::runtime_error("tracking is not \"stopped\", \"tracking\" or \"lost\"");
}

ARScriptStep ReadStep(const Json& value, const std::filesystem::path& folder) {
    if (!value.is_object()) throw std::runtime_error("a step is not an object");
    ARScriptStep step;
    const bool byFrame = value.contains("frame");
    const bool byTime = value.contains("time");
    // Equal flags mean both or neither. Exactly one passes, which lets ARSession::Step read the
    // time unchecked whenever the frame is empty.
    if (byFrame == byTime) throw std::runtime_error("a step needs either \"frame\" or \"time\"");
    if (byFrame) {
        // The type is tested before the value is read; 2.0 is refused too, since JSON for C++
        // stores it as a float.
        if (!value["frame"].is_number_integer() || value["frame"].get<int>() < 0)
            throw std::runtime_error("a frame is not a whole number from 0");
        step.frame = value["frame"].get<int>();
    } else {
        if (!value["time"].is_number() || value["time"].get<double>() < 0)
            throw std::runtime_error("a time is not a number from 0");
        step.time = value["time"].get<double>();
    }
    if (value.contains("tracking")) step.tracking = ReadTracking(value["tracking"]);
    if (value.contains("planes")) {
        if (!value["planes"].is_array()) throw std::runtime_error("planes is not a list");
        for (const Json& plane : value["planes"])
            step.planes.push_back(ReadPose(plane, "a plane"));
    }
    if (value.contains("device")) step.device = ReadPose(value["device"], "the device");
    if (value.contains("feed")) {
        if (!value["feed"].is_string() || value["feed"].get<std::string>().empty())
            throw std::runtime_error("feed is not a file name");
        // An absolute feed path replaces the folder instead of being appended to it.
        step.feed = folder / value["feed"].get<std::string>();
    }
    return step;
}

} // namespace

std::optional<ARScript> ARScript::Parse(std::string_view json, const std::filesystem::path& folder,
                                        std::string& error) {
    try {
        // The callback runs while the text is being parsed, so a throw here stops the parser
        // before the whole tree is built. Returning true keeps the value.
        const Json root = Json::parse(json, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth) throw std::runtime_error("nested too deeply");
            return true;
        });
        if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array())
            throw std::runtime_error("no \"steps\" list");
        ARScript script;
        for (const Json& step : root["steps"])
            script.steps.push_back(ReadStep(step, folder));
        return script;
    } catch (const std::exception& e) {
        // Catches the JSON library's own syntax errors as well as those thrown above; the steps
        // read so far are dropped.
        error = std::string("AR script: ") + e.what();
        return std::nullopt;
    }
}

std::optional<ARScript> ARScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "AR script: cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file yields an empty text, which the parser refuses, so it also ends as an error.
    text << in.rdbuf();
    return Parse(text.str(), file.parent_path(), error);
}

} // namespace engine::ar
