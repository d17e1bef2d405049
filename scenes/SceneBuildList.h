#pragma once

#include "engine/scene/SceneManager.h"

#include <vector>

namespace app {

// Build indexes of the scenes; the host sends other indexes for AR sessions too, 3 as a rule.
enum SceneIndex : int {
    kEntryScene = 0,
    kPhotoRoomScene = 1,
    kEditorScene = 2,
    kARScene = 3,
    kLoadingScene = 4
};

// The app's scenes, each made by its builder: the entry scene with the session hub, the scene state
// and the UI root; the photo room set-up; the editor on a stored room; AR mode.
std::vector<engine::SceneBuild> SceneBuildList();

} // namespace app
