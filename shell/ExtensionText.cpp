/*
 * Refills its label from the session hub each time it is enabled; without a hub, label or key the
 * text stays as it was.
 */
#include "shell/ExtensionText.h"

#include "engine/core/SceneObject.h"
#include "shell/SessionHub.h"

namespace app {

void ExtensionText::Awake() {
    text = GetComponent<engine::Text>();
}

void ExtensionText::OnEnable() {
    const SessionHub* hub = SessionHub::Current();
    if (hub && text && !key.empty()) text->text = hub->getLanguageValue(key);
}

} // namespace app
