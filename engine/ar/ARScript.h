#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ar {

// What the tracker makes of the device's surroundings.
enum class TrackingState { Stopped, Tracking, Lost };

struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

// One step of a scripted session: due at a frame of the session (0 is its first) or at a time since
// it began, and applied in the file's order, never before the step ahead of it.
struct ARScriptStep {
    std::optional<int> frame;
    std::optional<double> time;
    std::optional<TrackingState> tracking;
    std::vector<Pose> planes;                  // centre poses of the planes found in that frame
    std::optional<Pose> device;                // the device camera's pose from then on
    std::optional<std::filesystem::path> feed; // the camera picture from then on
};

// The timeline a scripted session plays, as JSON:
//   {"steps": [{"frame": 0, "tracking": "tracking", "feed": "room.png",
//               "device": {"position": [0, 1.4, 0], "rotation": [30, 0, 0]}},
//              {"time": 4.0, "planes": [{"position": [0, 0, 2], "rotation": [0, 0, 0]}]}]}
// Rotations are Euler angles in degrees; feed paths are taken from the script's folder.
class ARScript {
  public:
    std::vector<ARScriptStep> steps;

    // Refuses anything malformed with the reason in `error`.
    static std::optional<ARScript> Parse(std::string_view json, const std::filesystem::path& folder,
                                         std::string& error);
    static std::optional<ARScript> Load(const std::filesystem::path& file, std::string& error);
};

} // namespace engine::ar
