/*
 * Keeps a registry of toggles by parent and group, through which one toggle switches off the
 * others of its group. Awake registers the toggle and hooks its button, and OnDestroy takes it out
 * again. A click settles On, tells onClick and then repaints the whole group through SetAllStatus,
 * which ends in SetStatus for each member.
 */
#include "shell/MToggle.h"

#include "engine/core/RunContext.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace app {

namespace {

struct Registry {
    std::map<const engine::Transform*, std::map<std::int32_t, MToggle::Group>> toggles;
};

} // namespace

std::map<const engine::Transform*, std::map<std::int32_t, MToggle::Group>>& MToggle::toggles() {
    return engine::RunContext::Get<Registry>().toggles;
}

namespace {

void ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool shown) {
    for (const auto& object : objects)
        if (object) object->SetActive(shown);
}

} // namespace

void MToggle::Awake() {
    button = GetComponent<engine::Button>();
    registeredParent_ = transform()->parent();
    registeredGroup_ = group;
    toggles()[registeredParent_][group].emplace_back(this);
    if (button) {
        // The button can outlast this toggle, so the handler holds a Ref and checks it before the
        // call.
        const engine::Ref<MToggle> self(this);
        button->onClick.Add([self] {
            if (self) self->OnClick();
        });
    }
}

void MToggle::Start() {
    // If two registered toggles of a group both begin with On set, the first to start wins: it
    // clears the other's On before that one's Start looks at it.
    if (On) SetAllStatus();
}

void MToggle::OnDestroy() {
    const auto parent = toggles().find(registeredParent_);
    if (parent == toggles().end()) return;
    const auto members = parent->second.find(registeredGroup_);
    if (members != parent->second.end()) {
        // Also sweeps out entries whose toggle is already gone.
        std::erase_if(members->second,
                      [this](const engine::Ref<MToggle>& m) { return !m || m.get() == this; });
        if (members->second.empty()) parent->second.erase(members);
    }
    // No key outlives its parent's toggles, so a later object at the same address starts clean.
    if (parent->second.empty()) toggles().erase(parent);
}

void MToggle::SetStatus(bool on) {
    // Being disabled hides both the selected and the unselected look, yet On is still stored, so
    // enabling the toggle brings the right look back.
    ShowAll(selectObject, on && !disable);
    ShowAll(dSelectObject, !on && !disable);
    ShowAll(disableObject, disable);
    On = on;
}

void MToggle::SetAllStatus() {
    const auto parent = toggles().find(registeredParent_);
    if (parent == toggles().end() || !parent->second.contains(registeredGroup_)) return;
    const Group members = parent->second.at(registeredGroup_); // SetStatus may run code that regroups
    for (const auto& member : members)
        if (member) member->SetStatus(member.get() == this ? On : false);
}

void MToggle::Close() {
    On = false;
    SetAllStatus();
}

void MToggle::OnClick() {
    if (disable) return;
    bool on = true;
    // CanDontChoose turns a selected toggle off. MustChooseOne keeps on at true, and a click on
    // the selected toggle gets through only with OnCanClick.
    if (mToggleType == MToggleType::CanDontChoose)
        on = !On;
    else if (On && !OnCanClick)
        return;
    On = on;
    // On is set before the callback and painted after it, so a callback that changes On decides
    // what the group shows.
    if (onClick) onClick(*this, on);
    SetAllStatus();
}

void MToggle::SetDisable(bool value) {
    disable = value;
    SetStatus(On);
}

void MToggle::SetValue(std::string_view text) {
    for (engine::Text* label : gameObject()->GetComponentsInChildren<engine::Text>(true))
        SetTextWithEllipsis(*label, text);
}

void MToggle::SetTextWithEllipsis(engine::Text& label, std::string_view text) {
    // With 20 characters of which 10 fit, the label gets the first 7 and "…". When 3 or fewer fit,
    // it gets "…" alone.
    const std::size_t visible = label.VisibleCharacters(text, {300, label.rectTransform().rect().height});
    if (visible >= engine::CharacterCount(text))
        label.text = text;
    else
        label.text = std::string(engine::FirstCharacters(text, visible > 3 ? visible - 3 : 0)) + "…";
}

} // namespace app
