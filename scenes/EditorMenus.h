#pragma once

#include "editing/ProductsController.h"
#include "scenes/InitScene.h"
#include "shell/UIRoot.h"

namespace app {

// The editor's main menu, its small windows and the keeper of its catalogue panel, built under the
// scene's UI root and handed to the products and the scene start; registers the save's veil
// "Prefabs/Common/Saving" and notice "Prefabs/Common/Panel_Saved".
void AddEditorMenus(UIRoot& root, ProductsController& products, InitScene& init);

} // namespace app
