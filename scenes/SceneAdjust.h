#pragma once

#include "editing/ProductsController.h"
#include "scenes/InitScene.h"
#include "shell/UIRoot.h"

namespace app {

// The editor's scene-adjust panel (opened by the main menu), its floating button group and the
// templates they make ("Button" for a variant, "Prefabs/RenderSetting"), built under the scene's UI
// root after the menus.
void AddSceneAdjust(UIRoot& root, ProductsController& products, InitScene& init);

} // namespace app
