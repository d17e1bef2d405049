/*
 * Makes an option picker from its template and wires its two buttons. Init fills the list first,
 * then binds confirm and back; each runs its callback, if there is one, and then destroys the
 * picker's object, so a picker answers once.
 */
#include "scenes/SelectTool.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

namespace app {

SelectTool* SelectTool::ShowSelectTool(engine::Transform* parent, const std::vector<std::string>& contont,
                                       int startindex, Confirm confirm, Cancel cancel) {
    engine::SceneObject* made = engine::Resources::Instantiate(kTemplate, parent);
    auto* picker = made ? made->GetComponent<SelectTool>() : nullptr;
    if (!picker) return nullptr;
    picker->Init(contont, startindex, std::move(confirm), std::move(cancel));
    return picker;
}

void SelectTool::Init(const std::vector<std::string>& contont, int startindex, Confirm confirm,
                      Cancel cancel) {
    // Copied before the confirm handler below takes the callback by move.
    backgroundclick = confirm;
    if (!scorllViewAuto || !confirmbtn || !goback) {
        engine::Debug::LogError("SelectTool: the picker needs its list and both buttons");
        return;
    }
    scorllViewAuto->Init(startindex, contont);
    const engine::Ref<SelectTool> self(this);
    confirmbtn->onClick.Add([self, confirm = std::move(confirm)] {
        if (!self) return;
        // The index is read at the click, so it is the entry chosen then; 0 stands in when the
        // list is gone.
        if (confirm) confirm(self->scorllViewAuto ? self->scorllViewAuto->mTempTargetIndex : 0);
        engine::Destroy(self->gameObject());
    });
    goback->onClick.Add([self, cancel = std::move(cancel)] {
        if (!self) return;
        if (cancel) cancel();
        engine::Destroy(self->gameObject());
    });
}

} // namespace app
