#pragma once

#include "editing/ProductsController.h"
#include "engine/core/SceneObject.h"
#include "scenes/InitScene.h"
#include "shell/UIRoot.h"

namespace app {

// The editor's main menu, its small windows and the keeper of its catalogue panel, built on the scene's
// UI canvas (where touches over them are told from touches on the room) and handed to the products
// and the scene start; registers the save's veil "Prefabs/Common/Saving" and notice
// "Prefabs/Common/Panel_Saved". The UI root, which holds the session's dialogs, is drawn over it.
void AddEditorMenus(engine::SceneObject& canvas, UIRoot& root, ProductsController& products, InitScene& init);

} // namespace app
