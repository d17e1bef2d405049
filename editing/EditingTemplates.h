#pragma once

#include <string_view>

namespace app {

// The product detail card, built hidden.
inline constexpr std::string_view kProductIntroduceTemplate = "Prefabs/panal_ProductIntroduce";

// Registers room editing's templates (the height slider, the rotation ring, the height marker, the
// product card) under their resource paths. Run once at start; repeating it is harmless.
void RegisterEditingTemplates();

} // namespace app
