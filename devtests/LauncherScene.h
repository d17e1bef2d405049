#pragma once

#include "engine/scene/SceneManager.h"

#include <vector>

namespace app {

// Build indexes of the developers' scenes, after the product's scenes.
inline constexpr int kLauncherScene = 5;
inline constexpr int kTestBehavioursScene = 6;
inline constexpr int kPlaneFromPointsScene = 7;

// The developers' scenes, for the app to add to the product's build list: the launcher "DravelMain",
// "TestBehaviours" (slideshow, orbit camera under a twirl, held GUI turns, touch counter) and
// "PlaneFromPoints" (the corner-click solver with its markers and the flat room meshes).
std::vector<engine::SceneBuild> LauncherScenes();

} // namespace app
