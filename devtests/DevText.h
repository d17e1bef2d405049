#pragma once

#include "engine/math/Vector3.h"

#include <string>

namespace app {

// "(x, y, z)" for the developers' log lines.
std::string DevText(engine::Vector3 v);

} // namespace app
