/*
 * Keeps lines in the order their names first appeared; new text for a known name replaces the old
 * in place.
 */
#include "engine/debug/StatsOverlay.h"

#include <algorithm>

namespace engine {

void StatsOverlay::SetLine(const std::string& name, std::string text) {
    auto line = std::ranges::find(lines_, name, &std::pair<std::string, std::string>::first);
    if (line != lines_.end())
        line->second = std::move(text);
    else
        lines_.emplace_back(name, std::move(text));
}

} // namespace engine
