#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"

namespace app {

// On the scene's UI event-system object: a quick tap on empty space (under 0.2 s, under 10 pixels,
// no product under the pointer) deselects the selection, recorded, or with nothing selected shows
// or hides the menus.
class ClickToCancel : public engine::Component {
  public:
    static constexpr float kQuickTapSeconds = 0.2f;
    static constexpr float kQuickTapPixels = 10;
    static constexpr float kRayDistance = 100;

    // Whether the menus are shown.
    bool menu_show = true;
    // Scene-set: the button that brings hidden menus back.
    engine::Ref<engine::Button> showbuttons;

    // Shows or hides the menus by turns: the floating buttons, the main menu; the button that
    // brings them back shows exactly while they are hidden.
    void HandlerButtons();

    // The editor's main menu (ProductsController::panel_Menu) with the history's undo and redo
    // buttons, shown or hidden; nothing without the menu.
    static void ShowMenu(bool show);

  protected:
    void Start() override;
    void Update() override;

  private:
    // The pointer was over the UI in the last frame: the next press or release is not a tap.
    bool is_return = false;
    float ti = 0;
    engine::Vector2 beginpoint;
    engine::Vector2 endpoint;
};

} // namespace app
