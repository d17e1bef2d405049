/*
 * Keeps a wheel entry's number and writes it on the label with the suffix of its wheel's type.
 */
#include "shell/MScrollItem.h"

#include "engine/core/SceneObject.h"
#include "shell/MScrollRect.h"

#include <string>

namespace app {

void MScrollItem::Awake() {
    t_value = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void MScrollItem::SetValue(std::int32_t v) {
    value = v;
    if (!t_value) return;
    // The suffix is read at this moment, so setParentScroll has to come before SetValue; 170 on an
    // Assistant_CM wheel shows "170 cm".
    const std::string_view suffix =
        mParentScroll ? Suffix(mParentScroll->scrollRectType) : std::string_view();
    t_value->text = v >= 0 ? std::to_string(v) + std::string(suffix) : std::string();
}

MScrollItem& MScrollItem::setParentScroll(MScrollRect& wheel) {
    mParentScroll = &wheel;
    return *this;
}

} // namespace app
