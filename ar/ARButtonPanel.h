#pragma once

#include "ar/ButtonPanels.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
class Texture2D;
} // namespace engine

namespace app {

class DravelAR;
class ProductPanel;

enum class ARStatue : std::int32_t {
    CheckPanelIng = 1, // the ground is being searched
    CheckPanelEnd = 2, // ground found, nothing aimed or selected
    CantPlace = 3,     // aiming, the centre ray misses the floor
    CanPlace = 4,      // aiming, the centre ray meets the floor
    ProductPlaced = 5, // a placed product is selected or was just placed
    End = 6,           // a picture was taken; the save buttons are shown
};

// The AR scene's button panel and the owner of its state: which group shows, what the return button
// says and does, whether placed products answer touches. It hands the catalogue's choice to the
// driver, makes the copy button copy aside, and runs the picture and the AR design save.
class ARButtonPanel : public engine::Component {
  public:
    engine::Ref<DravelAR> testAr;
    engine::Ref<ButtonPanelOne> buttonPanelOne;
    engine::Ref<ButtonPanelTwo> buttonPanelTwo;
    engine::Ref<ButtonPanelThree> buttonPanelThree;
    engine::Ref<ButtonPanelFour> buttonPanelFour;
    engine::Ref<engine::Button> Button_Return;
    engine::Ref<engine::SceneObject> PanelBackground;
    engine::Ref<engine::SceneObject> MessageInput;
    engine::Ref<engine::SceneObject> panal_ProductIntroduce;

    // Unset (0) until the driver's Begin.
    ARStatue State() const { return _state; }
    void SetState(ARStatue s);

    // Deselects, then shows the catalogue.
    void OnAddProduct();
    // Shows the scene's catalogue (PanelManager's), made at the first call; a choice replaces the
    // product still selected.
    void ShowCatalogue();
    // The catalogue closed: with the chosen tile (a ProductItem*), or nothing.
    void OnSelectProductItem(const std::any& obj);
    void Return();
    void OnGo();
    void OnCancle();
    void On_Place();
    void On_Replace();
    void On_Delete();

    // The picture button: a picture into the album, the view frozen, then the quick save.
    void OnTakePicture();
    // The frozen picture and the scene's room for the save: false, with the view live again, when
    // there is no camera picture to take.
    bool Pause();
    void On_Save1();
    // The named save through the name dialog.
    void On_Save();
    void SaveARDesignPhoto(const std::string& projectName, const std::string& roomType);
    void Button_Save_Back(const std::string& projectName, const std::string& roomType);
    // The main camera's vertical field of view in degrees.
    static float GetFov();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowExitDialog();
    void ClearSelection();
    void SetLabel(const char* key);
    // The groups and buttons back after a save, ended well or not; live view again.
    void RestoreAfterSave();
    void ShowSaving(bool saving);
    engine::Routine TakePicture();
    engine::Routine SaveChain(std::string projectName, std::string roomType);

    ARStatue _state = static_cast<ARStatue>(0);
    std::optional<engine::Event<engine::Transform*>::Id> selectionListener;
    bool listening = false;
    // From the picture button until the save ends.
    bool capturing = false;
};

} // namespace app
