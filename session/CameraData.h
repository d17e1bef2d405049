#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace app {

// One stored camera pose of a room, in scene units.
struct CameraData {
    float fov = 60;           // degrees
    engine::Vector3 position; // metres, y up
    engine::Quaternion rotation;
    float near = 0.1f; // metres
    float far = 50;    // metres
};

} // namespace app
