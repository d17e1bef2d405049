/*
 * Looks up shader parameters by name; the maps' transparent comparison lets a string_view be
 * searched without building a string.
 */
#include "engine/ui/UIMaterial.h"

namespace engine {

Color UIMaterial::GetColor(std::string_view name) const {
    const auto found = colors_.find(name);
    return found != colors_.end() ? found->second : Color(0, 0, 0, 0);
}

float UIMaterial::GetFloat(std::string_view name) const {
    const auto found = floats_.find(name);
    return found != floats_.end() ? found->second : 0.0f;
}

} // namespace engine
