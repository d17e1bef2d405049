#pragma once

namespace app {

// Registers the catalogue's UI templates under their resource paths. Run once at start; repeating
// it is harmless.
void RegisterCatalogueTemplates();

} // namespace app
