#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/LittleWindowsController.h"

#include <string>

namespace app {

// The editor's main menu: a four-button layout (scene adjust, add product, clear all, save) where the
// background can be adjusted, else a three-button one, the quit button and a fading warning text on
// its third child.
class MenuButtonsController : public engine::Component {
  public:
    // The share of the way to transparent the warning moves per second.
    static constexpr float kFadeRate = 0.3f;
    static constexpr float kFadeEnd = 0.1f;
    static constexpr int kWarningChild = 2;

    engine::Ref<engine::SceneObject> panal_FourButtons;
    engine::Ref<engine::SceneObject> panal_ThreeButtons;
    engine::Ref<engine::SceneObject> panal_SceneAdjust;
    engine::Ref<engine::Button> button_Quit;
    engine::Ref<engine::Button> Button_resetFreeLook;
    engine::Ref<engine::Button> button_Four_SceneAdjust;
    engine::Ref<engine::Button> button_Four_AddProduct;
    engine::Ref<engine::Button> button_Four_EmptyEvery;
    engine::Ref<engine::Button> button_Four_SaveAndQuit;
    engine::Ref<engine::Button> button_Three_AddProduct;
    engine::Ref<engine::Button> button_Three_EmptyEvery;
    engine::Ref<engine::Button> button_Three_SaveAndQuit;
    engine::Ref<LittleWindowsController> littleWindowsController;
    engine::RoutineHandle IEnum1 = 0;

    // The quit question, asked according to whether the design has been saved.
    void QuitApp();
    void SceneAdjust();
    // Opens the scene's catalogue, made on the first press and shown again afterwards.
    void AddProduct();
    void EmptyEvery();
    // The save dialog; the editor stays open after the save.
    void SaveAndQuit();
    // The four-button layout when the background can be adjusted, else the three-button one.
    void InitMenuPanal(bool b);
    // Shows the warning opaque and fades it out; a new warning restarts the fade.
    void NoFloorWarning(const std::string& text);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    engine::Text* WarningText() const;
    engine::Routine FadeWarning(engine::Ref<engine::Text> warning);
    bool HasWindows() const;
};

} // namespace app
