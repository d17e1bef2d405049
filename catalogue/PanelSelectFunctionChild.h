#pragma once

#include "catalogue/FunctionGroup.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "session/productCategory.h"
#include "shell/MScrollView.h"

#include <vector>

namespace app {

// One module's page of the category pop-up: a block per function, built the first time it is shown.
class PanelSelectFunctionChild : public engine::Component {
  public:
    bool status = false; // built
    engine::Ref<engine::Button> btn_all;
    engine::Ref<app::FunctionGroup> FunctionGroup; // the block template
    engine::Ref<app::MScrollView> MScrollView;
    std::vector<engine::Ref<app::FunctionGroup>> list;

    void Init(const std::vector<function>& functions);
    void SetCurrentSelectFuction();
    // The whole module: the category filter becomes empty and the list follows at the next change.
    void OnClick();

  protected:
    void Awake() override;
};

} // namespace app
