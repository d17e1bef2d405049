#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>

namespace app {

class ConfigButtonEvent;

// One variant of a house option (a wall, floor or curtain look) in the scene-adjust panel. Its first
// child carries the toggle and the icon, its second child the label. Choosing it switches the
// background to the room's picture of the new combination, from the picture cache at once or through
// the loading veil.
class ConfigButton : public engine::Component {
  public:
    static constexpr engine::Color kChosen{0.12f, 0.5f, 1, 1};
    static constexpr engine::Color kNotChosen{0.4f, 0.4f, 0.4f, 1};

    std::string index; // the variant's key
    std::string name;
    std::string IDname;       // the label shown
    std::string house_option; // "wall", "floor" or "curtain"
    engine::Ref<engine::SceneObject> littleWindowsController;
    // The panel that built the button; it keeps which request is the latest.
    engine::Ref<ConfigButtonEvent> owner;
    engine::Event<std::shared_ptr<const engine::Sprite>, const std::string&> action;

    const std::shared_ptr<const engine::Sprite>& S() const { return s; }
    // Raises action with the picture and IDname.
    void S(std::shared_ptr<const engine::Sprite> picture);

    void ButtonClick(bool on);
    // The toggle on the first child; null when the template has none.
    engine::Toggle* Toggle() const;
    // The toggle and the label's colour for chosen or not, without raising the toggle's event.
    void ShowChosen(bool chosen);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // Runs on the session hub, so that closing the panel does not leave the veil up.
    static engine::Routine Download(engine::Ref<ConfigButton> self, std::string address, unsigned ticket);
    void SetLabelColor(engine::Color color) const;

    std::shared_ptr<const engine::Sprite> s;
    engine::Ref<engine::Toggle> bound;
    engine::Event<bool>::Id clickId = 0;
};

} // namespace app
