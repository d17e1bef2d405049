/*
 * Takes over the entries of an opened dropdown list, so that a tap on the chosen entry counts as a
 * choice too.
 */
#include "shell/ReselectDropdown.h"

#include "engine/core/SceneObject.h"

namespace app {

void ReselectDropdown::Show() {
    Dropdown::Show();
    engine::SceneObject* content = gameObject()->Find(contentPath);
    if (!content) return;
    const engine::Ref<ReselectDropdown> self(this);
    for (engine::Toggle* item : content->GetComponentsInChildren<engine::Toggle>()) {
        // Cleared before the entry is switched off, so that the reset is not taken for a choice.
        item->onValueChanged.Clear();
        item->SetIsOn(false);
        item->onValueChanged.Add([self, item = engine::Ref<engine::Toggle>(item)](bool) {
            if (self && item) self->OnSelectItem(*item);
        });
    }
}

void ReselectDropdown::OnSelectItem(engine::Toggle& item) {
    if (!item.isOn()) {
        item.SetIsOn(true); // comes back here switched on
        return;
    }
    // Child 0 is the list's item template.
    const int k = item.transform()->GetSiblingIndex();
    if (k <= 0) return;
    // The first entry is child 1 and stands for value 0.
    const int index = k - 1;
    if (index == value() && AlwaysCallback)
        onValueChanged.Raise(value());
    else
        SetValue(index);
    Hide();
}

} // namespace app
