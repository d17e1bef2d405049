/*
 * Keeps the option texts and the chosen index, and builds the popup from scene objects each time
 * it opens. A click leads to Show, which clones one toggle per option from a template; a toggle
 * switched on passes its index to SetValue and then calls Hide, which destroys the list. list_
 * marks the open state, so Show does nothing more until Hide clears it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {
namespace {

// A child stretched across its parent's width, `height` high, its top `top` below the parent's top.
SceneObject& Row(SceneObject& parent, const char* name, float top, float height) {
    SceneObject* row = SceneObject::Create(name);
    row->transform()->SetParent(parent.transform(), false);
    RectTransform& rect = RectTransform::Of(*row);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, height});
    rect.SetAnchoredPosition({0, -top});
    return *row;
}

} // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        options_.push_back({text});
}

void Dropdown::Show() {
    if (list_ || !isActiveAndEnabled()) return;
    const float height = RectTransform::Of(*gameObject()).rect().height;
    const float listHeight = height * static_cast<float>(options_.size());
    // Hangs from the dropdown's bottom edge.
    SceneObject& list = Row(*gameObject(), listName, 0, listHeight);
    RectTransform& listRect = RectTransform::Of(list);
    listRect.SetAnchorMin({0, 0});
    listRect.SetAnchorMax({1, 0});
    listRect.SetAnchoredPosition({0, 0});
    list.AddComponent<Image>();
    SceneObject& content = Row(Row(list, "Viewport", 0, listHeight), "Content", 0, listHeight);

    SceneObject& item = Row(content, "Item", 0, height);
    item.AddComponent<Image>();
    item.AddComponent<Toggle>();
    Row(item, "Item Label", 0, height).AddComponent<Text>();
    item.SetActive(false);

    const Ref<Dropdown> self(this);
    for (int k = 0; k < static_cast<int>(options_.size()); ++k) {
        SceneObject* entry = Instantiate(item, content.transform());
        entry->name = "Item " + std::to_string(k) + ": " + options_[k].text;
        // With rows 30 high, option 2 sits at y = -60.
        RectTransform::Of(*entry).SetAnchoredPosition({0, -height * static_cast<float>(k)});
        entry->GetComponentInChildren<Text>(true)->text = options_[k].text;
        auto* toggle = entry->GetComponent<Toggle>();
        // Set without notifying and before the listener is added, so marking the current option
        // does not choose it and close the list.
        toggle->SetIsOnWithoutNotify(k == value_);
        toggle->onValueChanged.Add([self, k](bool on) {
            if (!on || !self) return;
            self->SetValue(k);
            self->Hide();
        });
        entry->SetActive(true);
    }
    list_ = &list;
}

void Dropdown::Hide() {
    Destroy(list_.get());
    list_ = nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Set(int value, bool notify) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With three options 7 becomes 2; with none every value becomes 0.
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (value == value_) return;
    // Stored before the event is raised, so listeners that read value() see the new index.
    value_ = value;
    if (notify) onValueChanged.Raise(value_);
}

} // namespace engine
