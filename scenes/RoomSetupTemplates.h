#pragma once

namespace app {

// Registers the room set-up's UI templates: the length ruler and the option picker. Run once at
// start; repeating it is harmless.
void RegisterRoomSetupTemplates();

} // namespace app
