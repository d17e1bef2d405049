#pragma once

#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits (bit n is layer n). Layers 0 to 31 are named by a fixed table: "Default",
// "Floor", "Wall" and "Ceiling" (0 to 3) and "Gizmo" (5); the others are unnamed.
struct LayerMask {
    static constexpr int layerCount = 32;

    int value = 0;

    LayerMask() = default;
    LayerMask(int value) : value(value) {}
    operator int() const { return value; }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has add nothing.
    template <class... Names> static int GetMask(const Names&... names) {
        return (0 | ... | Bit(std::string_view(names)));
    }

  private:
    static int Bit(std::string_view name);
};

} // namespace engine
