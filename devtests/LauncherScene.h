#pragma once

#include "engine/scene/SceneManager.h"

#include <vector>

namespace app {

// Build index of the developers' launcher, after the product's scenes.
inline constexpr int kLauncherScene = 5;

// The developers' scenes, for the app to add to the product's build list: the launcher "DravelMain".
std::vector<engine::SceneBuild> LauncherScenes();

} // namespace app
