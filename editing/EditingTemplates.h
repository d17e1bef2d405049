#pragma once

namespace app {

// Registers room editing's templates (the height slider, the rotation ring, the height marker)
// under their resource paths. Run once at start; repeating it is harmless.
void RegisterEditingTemplates();

} // namespace app
