#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RefList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle;

// At most one of its enabled toggles is on. Without allowSwitchOff a click cannot turn the one
// that is on off; code still can.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;

  private:
    friend class Toggle;
    void NotifyToggleOn(const Toggle& on);
    RefList<Toggle> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Raised with the new state on every change, also one made by code.
    Event<bool> onValueChanged;
    // The check mark: enabled while the toggle is on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Joining a group while on turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
