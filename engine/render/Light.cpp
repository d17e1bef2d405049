/*
 * Puts each light on the shared list while it is enabled, and hands that list out.
 */
#include "engine/render/Light.h"

#include "engine/render/EnabledList.h"

namespace engine {

std::vector<Light*> Light::allLights() {
    return EnabledList<Light>::Live();
}

void Light::OnEnable() {
    EnabledList<Light>::Add(this);
}

void Light::OnDisable() {
    EnabledList<Light>::Remove(this);
}

} // namespace engine
