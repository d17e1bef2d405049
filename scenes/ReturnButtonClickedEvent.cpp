#include "scenes/ReturnButtonClickedEvent.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "session/DataManager.h"

namespace app {

void ReturnButtonClickedEvent::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError("ReturnButtonClickedEvent: \"" + gameObject()->name + "\" has no button");
        return;
    }
    button->onClick.Add([] {
        if (DataManager* hub = DataManager::Instance()) hub->Return();
    });
}

} // namespace app
