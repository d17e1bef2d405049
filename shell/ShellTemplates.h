#pragma once

namespace app {

// Registers the shell's UI templates (the UI root with its loading veil, the dialogs, toasts and
// backdrops) under their resource paths. Run once at start; repeating it is harmless.
void RegisterShellTemplates();

} // namespace app
