#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        options_.push_back({text});
}

void Dropdown::Set(int value, bool notify) {
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (value == value_)
        return;
    value_ = value;
    if (notify)
        onValueChanged.Raise(value_);
}

} // namespace engine
