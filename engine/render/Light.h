#pragma once

#include "engine/math/Color.h"
#include "engine/render/EnabledList.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point };

// Lights the lit materials: a directional light shines along its object's forward axis, a point
// light from its object's position, fading to nothing at its range.
class Light : public EnabledList<Light> {
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;

    // Every active and enabled light, in the order they were enabled.
    static std::vector<Light*> allLights() { return Live(); }
};

} // namespace engine
