#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace app {

enum class MToggleType : std::int32_t {
    MustChooseOne = 0, // radio: a click on the selected toggle does nothing
    CanDontChoose = 1, // a click flips the toggle
};

// A toggle on a button, grouped by its parent and group number: at most one toggle of a group
// shows selected. Shows selectObject when selected, dSelectObject when not and disableObject
// when disabled.
class MToggle : public engine::Component {
  public:
    using Group = std::vector<engine::Ref<MToggle>>;
    // Parent transform -> group number -> members of this run; only toggles that still exist.
    static std::map<const engine::Transform*, std::map<std::int32_t, Group>>& toggles();

    std::any data;
    std::int32_t group = 0;
    std::int32_t level = 0;
    engine::Ref<MToggle> parentToggle;
    bool On = false;
    bool OnCanClick = false;
    MToggleType mToggleType = MToggleType::CanDontChoose;
    std::vector<engine::Ref<engine::SceneObject>> selectObject;
    std::vector<engine::Ref<engine::SceneObject>> dSelectObject;
    std::vector<engine::Ref<engine::SceneObject>> disableObject;
    engine::Ref<engine::Button> button;
    // Told after each accepted click with the new state; the result is not used.
    std::function<bool(MToggle&, bool)> onClick;

    bool Disable() const { return disable; }
    void SetDisable(bool value);

    // Shows the state objects for on; touches no other toggle and tells nobody.
    void SetStatus(bool on);
    // This toggle shows On, every other one of its group unselected.
    void SetAllStatus();
    // The whole group shows unselected.
    void Close();
    void OnClick();
    // Every label below the toggle, hidden ones too, gets the text.
    void SetValue(std::string_view text);
    // Shows text on the label, cut to "…" three characters before what a box 300 wide and as
    // high as the label would show.
    static void SetTextWithEllipsis(engine::Text& label, std::string_view text);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Where it was registered when created; later changes of parent or group do not regroup it.
    const engine::Transform* registeredParent_ = nullptr;
    std::int32_t registeredGroup_ = 0;
    bool disable = false;
};

} // namespace app
