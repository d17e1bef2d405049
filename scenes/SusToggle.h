#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "scenes/LittleWindowsController.h"

#include <optional>
#include <vector>

namespace app {

// The floating button group over the photo view: a main toggle slides the group out and in, with the
// snapping toggle, render settings, the placed-products list, free look and its end, and clear all.
// Hidden while a product is selected or the main menu is hidden.
class SusToggle : public engine::Component {
  public:
    static constexpr float kSlideShare = 0.3f;
    static constexpr float kSlideEnd = 0.1f;
    static constexpr float kNoticeWait = 1;
    static constexpr float kNoticeShare = 0.2f;
    static constexpr float kNoticeEnd = 1;

    // Its first child is the normal graphic, its second the check graphic shown while on.
    engine::Ref<engine::Toggle> xifuToggle;
    engine::Ref<engine::Button> rendersetting;
    engine::Ref<engine::Button> clearAll;
    engine::Ref<engine::Button> showProductsList;
    engine::Ref<engine::Button> freebutton;
    engine::Ref<engine::Button> normalbutton;
    engine::Ref<engine::Toggle> totalToggle;
    engine::Ref<engine::Image> icon_TotalToggle;
    engine::Ref<engine::Transform> panal_buttons;
    engine::Ref<LittleWindowsController> littleWindowsController;
    engine::Vector3 p_Open;
    engine::Vector3 p_Close;
    // Snapping switched off, and on; each with a text child.
    engine::Ref<engine::Image> xifu_Close;
    engine::Ref<engine::Image> xifu_Open;
    engine::Color close_warning_image;
    engine::Color close_warning_text;
    engine::Vector3 warning_start_position;
    engine::Vector3 warning_end_position;
    bool firstTimeToClick = true;
    engine::RoutineHandle ie_numer = 0;
    engine::RoutineHandle xifuWarning = 0;

    void EmptyEvery();
    void ShowRenderSetting();
    void ShowTheList();
    void FreeLook();
    void EndLook();
    void HideIcon(engine::Transform* selection);
    // Shown only while no product is selected.
    void HideIconWithBool(bool flag);
    void TotalToggleClicked(bool flag);
    // On means snapping off.
    void XifuController(bool on);
    engine::Routine OpenOrCloseButtons(bool open);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine SlideNotice(engine::Ref<engine::Image> notice);
    void HideNotices();

    std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::Id>> buttons;
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::Event<bool>::Id>> toggles;
    std::optional<engine::Event<engine::Transform*>::Id> selectionId;
    std::optional<engine::Event<bool>::Id> shownId;
};

} // namespace app
