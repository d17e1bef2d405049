#pragma once

#include <string>

namespace app {

// The current local time in strftime's format: the save names and the album file names of AR mode.
std::string LocalTimeText(const char* format);

} // namespace app
