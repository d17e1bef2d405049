/*
 * Binds each button that is set to its empty handler through a Ref tested at the click, so a late
 * click is harmless.
 */
#include "scenes/StepTwoEventsController.h"

namespace app {

void StepTwoEventsController::Start() {
    const engine::Ref<StepTwoEventsController> self(this);
    if (button_Return)
        button_Return->onClick.Add([self] {
            if (self) self->Return();
        });
    if (button_Over)
        button_Over->onClick.Add([self] {
            if (self) self->Over();
        });
}

} // namespace app
