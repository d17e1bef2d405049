/*
 * Connects the button on its own object to the hub's Return; a missing button is logged, and a
 * click without a hub does nothing.
 */
#include "scenes/ReturnButtonClickedEvent.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "session/DataManager.h"

namespace app {

void ReturnButtonClickedEvent::Start() {
    m_Button = GetComponent<engine::Button>();
    if (!m_Button) {
        engine::Debug::LogError("ReturnButtonClickedEvent: \"" + gameObject()->name + "\" has no button");
        return;
    }
    m_Button->onClick.Add([] {
        if (DataManager* hub = DataManager::Instance()) hub->Return();
    });
}

} // namespace app
