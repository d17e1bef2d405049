#pragma once

namespace app {

// Registers room editing's UI templates (the height slider) under their resource paths. Run once
// at start; repeating it is harmless.
void RegisterEditingTemplates();

} // namespace app
