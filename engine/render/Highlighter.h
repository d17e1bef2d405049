#pragma once

#include "engine/math/Color.h"
#include "engine/render/EnabledList.h"

#include <vector>

namespace engine {

// An outline around the mesh renderers of its object and its children, drawn over everything the
// camera drew. A constant outline has one colour; a flashing one goes from its start colour to its
// end colour and back `frequency` times a second. Flashing shows over constant while both are on.
class Highlighter : public EnabledList<Highlighter> {
  public:
    bool constant = false;
    Color constantColor = Color::cyan();
    bool flashing = false;
    Color flashingStartColor = Color::blue();
    Color flashingEndColor = Color::cyan();
    float flashingFrequency = 2;

    void ConstantOn(Color color);
    void ConstantOff() { constant = false; }
    void FlashingOn(Color start, Color end, float frequency);
    void FlashingOff() { flashing = false; }

    // Whether an outline shows, and in which colour at the game time given.
    bool shown() const { return constant || flashing; }
    Color ColorAt(float time) const;

    // Every active and enabled highlighter, in the order they were enabled.
    static std::vector<Highlighter*> allHighlighters() { return Live(); }
};

} // namespace engine
