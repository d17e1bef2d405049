#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <map>
#include <memory>
#include <string>

namespace app {

class ConfigButton;

// The scene-adjust panel: three tabs (walls, floor, curtains), each opening its list of the room's
// variants, built on its first opening; a chosen variant's picture becomes the background and a
// banner names it. Only the latest variant request is applied; a failed one brings back the choice
// that is shown.
class ConfigButtonEvent : public engine::Component {
  public:
    static constexpr engine::Color kTabOn{0.25f, 0.62f, 1, 1};
    static constexpr engine::Color kTabInk{0.2f, 0.2f, 0.2f, 1};
    static constexpr engine::Vector2 kParentFrom{175, -486};
    static constexpr engine::Vector2 kParentTo{175, -350};
    static constexpr engine::Vector2 kChildFrom{175, 250};
    static constexpr engine::Vector2 kChildTo{175, -250};
    static constexpr float kBannerSeconds = 2;

    engine::Ref<engine::Toggle> button_Wall;
    engine::Ref<engine::Toggle> button_Floor;
    engine::Ref<engine::Toggle> button_Window;
    engine::Ref<engine::Button> button_Return;
    engine::Ref<engine::RectTransform> anim_parent;
    engine::Ref<engine::RectTransform> anim_child;
    engine::Ref<engine::SceneObject> panal_Parent;
    engine::Ref<engine::SceneObject> panal_Menu;
    engine::Ref<engine::SceneObject> panal_Wall;
    engine::Ref<engine::SceneObject> panal_Floor;
    engine::Ref<engine::SceneObject> panal_Window;
    engine::Ref<engine::SceneObject> panal_LittleWindows;
    engine::Ref<engine::Image> background;
    // The change banner; its first child is the banner text.
    engine::Ref<engine::Image> warningImage;
    engine::RoutineHandle IEnum1 = 0;
    bool firstTime_ShowWall = true;
    bool firstTime_ShowFloor = true;
    bool firstTime_ShowWindow = true;

    void ShowWall(bool flag);
    void ShowFloor(bool flag);
    void ShowWindow(bool flag);
    void Return();
    void ConfigButton_action(std::shared_ptr<const engine::Sprite> picture, const std::string& label);
    void ChangeWarning();

    // A new variant request, which supersedes those still on their way.
    unsigned BeginRequest() { return ++latest; }
    bool IsLatest(unsigned ticket) const { return ticket == latest; }
    // The latest request's picture could not be had: the veil closes and the choice shown comes back.
    void RequestFailed(unsigned ticket);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowList(const std::string& option, bool flag, const engine::Ref<engine::Toggle>& tab,
                  const engine::Ref<engine::SceneObject>& panel, bool& firstTime);
    void BuildList(engine::SceneObject& panel, const std::string& option);
    engine::Routine ShowAnimation();
    engine::Routine Banner();
    void HideBanner();
    void VeilOff() const;

    unsigned latest = 0;
    // The house options' choice that the background shows.
    std::map<std::string, std::string> shown;
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::Event<bool>::Id>> tabs;
    engine::Event<>::Id returnId = 0;
};

} // namespace app
