#pragma once

#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The memory-statistics overlay: named lines shown over the screen while visible. Headless here,
// so it only keeps what it would show.
class StatsOverlay : public Component {
  public:
    bool visible = false;

    // Adds the line, or replaces the text of a line of that name.
    void SetLine(const std::string& name, std::string text);
    const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }

  private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

} // namespace engine
