#pragma once

#include "engine/render/Texture2D.h"

#include <string>

namespace engine::host {

// Writes a picture of the screen as a PNG file. The file is written beside the target and renamed
// over it, so a reader never sees half a picture. False, with the reason logged, on failure.
bool WriteSnapshot(const Texture2D& screen, const std::string& path);

} // namespace engine::host
