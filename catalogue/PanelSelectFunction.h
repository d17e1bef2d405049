#pragma once

#include "catalogue/PanelSelectFunctionChild.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "shell/MToggle.h"

#include <functional>
#include <string>

namespace app {

class ProductPanel;

// The pop-up on which the catalogue's module and category are chosen: a tab and a page per module.
class PanelSelectFunction : public engine::Component {
  public:
    std::string g_type;     // the module of the tab last switched on
    std::string g_function; // the category last chosen
    engine::Ref<MToggle> Toggle_Customized;
    engine::Ref<MToggle> Toggle_Furniture;
    engine::Ref<MToggle> Toggle_Ornaments;
    engine::Ref<PanelSelectFunctionChild> panelSelectFunctionChild_Customized;
    engine::Ref<PanelSelectFunctionChild> panelSelectFunctionChild_Furniture;
    engine::Ref<PanelSelectFunctionChild> panelSelectFunctionChild_Ornaments;
    engine::Ref<engine::Button> BtnFunction; // shows the category's name and, on "Image", the module
    engine::Ref<engine::Button> Button_Search;
    engine::Ref<engine::Button> Button_Close;
    engine::Ref<engine::Button> Button_Close_1;
    std::function<void(bool)> OnCloseEvent;
    engine::Ref<ProductPanel> productPanel;
    bool isExe = false; // a category was chosen since the panel was shown

    // A tab switched on makes its module the filter's and builds or re-marks its page.
    bool OnMToggleClick(MToggle& tab, bool on);
    // A category chip's value: it becomes the filter's category and the catalogue is told.
    void OnFunctionChange(const std::string& value);
    void OnClose();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowFunctionName(const std::string& value);

    bool bound_ = false;
    engine::Event<std::string>::Id listening_ = 0;
};

} // namespace app
