/*
 * Paints a filter chip and wires its tap for the classes derived from it. ShowName takes the label
 * that SetStatus colours, so it should run first; while lname is unset, only the background is
 * painted.
 */
#include "catalogue/ProductBaseButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "shell/ExtensionMethods.h"

namespace app {
namespace {

// Channels run from 0 to 1: red 83/255, green 168/255 and full blue here, and 50/255 for each of
// the three in kText.
constexpr engine::Color kSelected{0.3254902f, 0.65882355f, 1, 1};
constexpr engine::Color kBackground = engine::Color::white();
constexpr engine::Color kText{0.19607843f, 0.19607843f, 0.19607843f, 1};

} // namespace

void ProductBaseButton::SetStatus(bool selected) {
    // Taken here, as a chip may be painted before it was first shown.
    limage = GetComponent<engine::Image>();
    if (limage) limage->color = selected ? kSelected : kBackground;
    if (lname) lname->color = selected ? kSelected : kText;
}

void ProductBaseButton::BindButton(std::function<void()> onClick) {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Add(std::move(onClick));
}

void ProductBaseButton::ShowName(const std::string& value) {
    engine::SceneObject* child = gameObject()->Find("lname");
    lname = child ? child->GetComponent<engine::Text>() : nullptr;
    if (lname) ExtensionMethods::SetText(*lname, value);
}

} // namespace app
