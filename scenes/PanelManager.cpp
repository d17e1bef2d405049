/*
 * Records the component that starts as the one Instance returns.
 */
#include "scenes/PanelManager.h"

namespace app {

void PanelManager::Start() {
    s_instance = this;
}

} // namespace app
