#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

// A choice among texts; value is the index of the chosen option.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
    };

    // Raised with the new index whenever it changes.
    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);

    int value() const { return value_; }
    // Clamped to the options (0 when there are none).
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

private:
    void Set(int value, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
};

} // namespace engine
