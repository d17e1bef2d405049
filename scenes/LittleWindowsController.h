#pragma once

#include "editing/ProductsController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The editor's small windows: one overlay holding the confirmation panels, the hints, the loading veil
// and the dialogs of quitting and saving, dimmed by its own background image. Shown only while one of
// them is open; opening one hides the main menu and the floating buttons, closing it brings them back.
// It carries the design save.
class LittleWindowsController : public engine::Component {
  public:
    using Json = nlohmann::ordered_json;
    // The own background's dimming while no veil is shown.
    static constexpr float kDimming = 0.38f;
    static constexpr float kToastSeconds = 1;

    engine::Ref<engine::SceneObject> panal_ClearAll;
    engine::Ref<engine::SceneObject> panal_Loading;
    engine::Ref<engine::SceneObject> panal_XifuWarning;
    engine::Ref<engine::SceneObject> Panel_CanChangeView;
    engine::Ref<engine::Button> button_CloseXifuWarning;
    engine::Ref<engine::Button> button_CloseCanChangeView;
    engine::Ref<engine::Button> button_Wait; // keeps the products
    engine::Ref<engine::Button> button_Sure; // clears them
    engine::Ref<ProductsController> productsController;
    // True from the first successful save on, for as long as the scene lives.
    bool IsSaved = false;

    void ShowClearAll();
    void ShowCloseXiFuWarning();
    void CloseXiWarning();
    void CanChangeViewWarning();
    void CloseCanChangeViewWarning();
    // The save dialog with the last name and room type.
    void ShowSaveAndQuit();
    // The save dialog's cancel.
    void Button_GoOn();
    // Sends the design under the name and room type (its displayed text); ignored while a save is on
    // its way.
    void Button_Save(const std::string& name, const std::string& application);
    // The loading veil; the menu and the floating buttons are left as they are.
    void LoadingShow(bool show);
    // As LoadingShow, without dimming while the veil is shown; the second flag is not used.
    void LoadingShow_2(bool show, bool unused);

    // The main menu and the floating buttons, shown or hidden together.
    void ShowMenuAndFloatingButtons(bool show) const;
    // Shows the small windows and hides the menus, for a dialog its caller puts under them.
    void OpenForDialog();
    // Hides the small windows and shows the menus again.
    void CloseAndShowMenus();
    // The backdrop "Prefabs/ClickToCancle" directly behind `front` among the small windows' children;
    // a tap on it calls onTap, without onTap it only blocks taps.
    void BackdropBehind(engine::Transform& front, std::function<void()> onTap = {});

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // False, with an error, when the scene gave no such panel.
    bool Open(const engine::Ref<engine::SceneObject>& panel, void (LittleWindowsController::*onBackdrop)());
    void ClosePanel(const engine::Ref<engine::SceneObject>& panel);
    void KeepProducts();
    void ClearProducts();
    void OnSaveReply(int err, const std::optional<Json>& val);
    // The save reached the server: the local drafts go, the notice is shown.
    void Saved(const std::string& id);

    std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::Id>> bound_;
    engine::Ref<engine::SceneObject> savingVeil_;
    bool saving_ = false;
};

} // namespace app
