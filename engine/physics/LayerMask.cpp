/*
 * Translates between layer names, numbers and mask bits through one fixed table.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, LayerMask::layerCount> kNames = {"Default", "Floor", "Wall",
                                                                        "Ceiling", "",      "Gizmo"};

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unfilled table entries are empty views, which an empty name would match.
    if (name.empty()) return -1;
    for (int layer = 0; layer < layerCount; ++layer)
        if (kNames[layer] == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= layerCount) return {};
    return std::string(kNames[layer]);
}

int LayerMask::Bit(std::string_view name) {
    const int layer = NameToLayer(name);
    // "Wall" is layer 2 and gives 1 << 2 = 4; an unknown name gives 0.
    return layer < 0 ? 0 : static_cast<int>(1u << layer);
}

} // namespace engine
