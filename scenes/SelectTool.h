#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "shell/ScorllViewAutoHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

// An option picker: a snapping list of texts with a confirm and a back button. Either button
// removes the picker after its callback.
class SelectTool : public engine::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/Common/Panel_SetFovType";

    using Confirm = std::function<void(int)>;
    using Cancel = std::function<void()>;

    engine::Ref<engine::Button> goback, confirmbtn;
    engine::Ref<ScorllViewAutoHandler> scorllViewAuto;
    // Set to the confirm callback by Init; nothing raises it.
    Confirm backgroundclick;

    // A picker from its template under parent (keeping its local layout), set up by Init.
    static SelectTool* ShowSelectTool(engine::Transform* parent, const std::vector<std::string>& contont,
                                      int startindex, Confirm confirm, Cancel cancel);
    // Fills the list, starting on startindex; confirm gets the entry the list has snapped to.
    void Init(const std::vector<std::string>& contont, int startindex, Confirm confirm, Cancel cancel);
    void BackgroundClick() {}
};

} // namespace app
