#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

// A choice among texts; value is the index of the chosen option. A click opens the list of
// options below it; choosing one there sets the value and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    struct OptionData {
        std::string text;
    };

    static constexpr const char* listName = "Dropdown List";
    static constexpr const char* contentPath = "Dropdown List/Viewport/Content";

    // Raised with the new index whenever it changes.
    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);

    int value() const { return value_; }
    // Clamped to the options (0 when there are none).
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    // Builds the list under contentPath: child 0 is the inactive item template, then one toggle
    // per option, the chosen one on. Nothing when it is open already.
    virtual void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void OnPointerClick(const PointerEventData& eventData) override;

  private:
    void Set(int value, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<SceneObject> list_;
};

} // namespace engine
