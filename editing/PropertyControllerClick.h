#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string_view>

namespace app {

// A full-screen catcher behind a panel: a click on it (outside the panel) runs its callbacks and
// then removes the catcher.
class PropertyControllerClick : public engine::Component, public engine::IPointerClickHandler {
  public:
    static constexpr std::string_view kTemplate = "Prefabs/Panel_BackgroundClick";

    engine::Event<> action;

    // Made from the template under the parent, keeping the template's local placement; null, with an
    // error, when the template is missing.
    static PropertyControllerClick* Show(engine::Transform* parent);

    void AddCallback(std::function<void()> callback);

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

} // namespace app
