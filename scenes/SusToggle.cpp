/*
 * Runs the floating button group: sliding it out and in, switching snapping, and opening the
 * panels behind its buttons. Listeners come in two lifetimes: buttons, selection and UI root from
 * Start to OnDestroy, the two toggles from OnEnable to OnDisable. Opening a panel deactivates the
 * group, and OnDisable then puts it back to its closed state. The slide and the snapping notice
 * are routines whose handles, ie_numer and xifuWarning, go back to 0 when they finish.
 */
#include "scenes/SusToggle.h"

#include "catalogue/ProductList.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/PropertyControllerClick.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "models/ModelPool.h"
#include "scenes/FreeLookController.h"
#include "scenes/RenderSettingController.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

// The history buttons are the counterpart of the group: hidden while it is slid out, shown while
// it is in. Without a history in the scene this does nothing.
void ShowHistoryButtons(bool show) {
    if (const RevocationCantroller* history = RevocationCantroller::Instance())
        for (const engine::Ref<engine::Button>& button : {history->revocationButton, history->recoverButton})
            if (button) button->gameObject()->SetActive(show);
}

engine::Text* NoticeText(const engine::Ref<engine::Image>& notice) {
    return notice ? notice->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// The toggle's normal graphic (first child) or its check graphic (second child).
void ShowCheck(engine::Toggle& toggle, bool check) {
    engine::Transform& at = *toggle.transform();
    // With check true, child 0 is switched off and child 1 on; with false, the reverse.
    for (int child = 0; child < 2; ++child)
        if (engine::Transform* graphic = at.GetChild(child))
            graphic->gameObject()->SetActive((child == 1) == check);
}

} // namespace

void SusToggle::Start() {
    const engine::Ref<SusToggle> self(this);
    // This subscription and the UI root's last until OnDestroy, not just while the group is
    // active: they are what brings a hidden group back.
    if (ProductsController* products = ProductsController::Instance())
        selectionId = products->callback_currentProduct.Add([self](engine::Transform* selection) {
            if (self) self->HideIcon(selection);
        });
    if (UIRoot* root = UIRoot::Instance()) {
        shownId = root->xuanfuAnNiu_Show.Add([self](bool flag) {
            if (self) self->HideIconWithBool(flag);
        });
        // A dialog may have hidden the floating buttons before the group started.
        if (!root->XuanfuAnNiuShow()) gameObject()->SetActive(false);
    }
    const std::pair<engine::Ref<engine::Button>, void (SusToggle::*)()> bindings[] = {
        {clearAll, &SusToggle::EmptyEvery},
        {rendersetting, &SusToggle::ShowRenderSetting},
        {showProductsList, &SusToggle::ShowTheList},
        {freebutton, &SusToggle::FreeLook},
        {normalbutton, &SusToggle::EndLook}};
    // Each id is kept with its button so that OnDestroy can remove exactly these listeners; unset
    // buttons are skipped.
    for (const auto& [button, action] : bindings)
        if (button)
            buttons.emplace_back(button, button->onClick.Add([self, action] {
                if (self) (self.get()->*action)();
            }));
    // The notices' look is read from the scene before SlideNotice moves and fades them. xifu_Close
    // supplies the colours for both notices and the end position, xifu_Open the start position.
    if (xifu_Close) {
        close_warning_image = xifu_Close->color;
        if (const engine::Text* text = NoticeText(xifu_Close)) close_warning_text = text->color;
        warning_end_position = xifu_Close->transform()->localPosition;
    }
    if (xifu_Open) warning_start_position = xifu_Open->transform()->localPosition;
}

// The ids are optional because Start may have found no products controller or UI root to subscribe
// to.
void SusToggle::OnDestroy() {
    for (const auto& [button, id] : buttons)
        if (button) button->onClick.Remove(id);
    if (ProductsController* products = ProductsController::Instance(); products && selectionId)
        products->callback_currentProduct.Remove(*selectionId);
    if (UIRoot* root = UIRoot::Instance(); root && shownId) root->xuanfuAnNiu_Show.Remove(*shownId);
}

// OnDisable removes these listeners and empties the list, so hiding and showing the group again
// does not leave a toggle with two handlers.
void SusToggle::OnEnable() {
    const engine::Ref<SusToggle> self(this);
    const std::pair<engine::Ref<engine::Toggle>, void (SusToggle::*)(bool)> bindings[] = {
        {totalToggle, &SusToggle::TotalToggleClicked}, {xifuToggle, &SusToggle::XifuController}};
    for (const auto& [toggle, action] : bindings)
        if (toggle)
            toggles.emplace_back(toggle, toggle->onValueChanged.Add([self, action](bool on) {
                if (self) (self.get()->*action)(on);
            }));
    // Matches the closed state that OnDisable leaves behind.
    ShowHistoryButtons(true);
}

// Snaps to the closed state without a slide: panel at p_Close, main toggle off, icon black. The
// snapping toggle is left alone, so that choice outlives hiding the group.
void SusToggle::OnDisable() {
    for (const auto& [toggle, id] : toggles)
        if (toggle) toggle->onValueChanged.Remove(id);
    toggles.clear();
    if (panal_buttons) panal_buttons->localPosition = p_Close;
    if (totalToggle) totalToggle->SetIsOnWithoutNotify(false);
    if (icon_TotalToggle) icon_TotalToggle->color = engine::Color::black();
    // Routines stop with the object: only the notices are left to hide.
    if (xifuWarning) HideNotices();
    // The stopped routines cannot reach their own last lines, so their handles are cleared here.
    ie_numer = xifuWarning = 0;
}

void SusToggle::EmptyEvery() {
    if (littleWindowsController) littleWindowsController->ShowClearAll();
}

// Opens the render settings with a click catcher whose callback closes the panel and shows the
// group again. Everything is checked and made before the group hides, so a failure leaves it on
// screen.
void SusToggle::ShowRenderSetting() {
    ProductsController* products = ProductsController::Instance();
    UIRoot* root = UIRoot::Instance();
    if (!products || !root || !root->Center) {
        engine::Debug::LogError("SusToggle: no products or UI root: the render settings do not open");
        return;
    }
    // Each product that has data starts the panel with its working brightness reset to its own
    // Brightness and its scale set to the overall one; the others are skipped.
    for (const engine::Ref<engine::Transform>& product : products->products)
        if (auto* info = product ? product->GetComponent<ProductsInfo>() : nullptr;
            info && info->productItemData) {
            info->productItemData->curBrightness = info->productItemData->Brightness;
            info->productItemData->curbrightnessScale = products->AllBrightness();
        }
    PropertyControllerClick* catcher = PropertyControllerClick::Show(root->Center.get());
    RenderSettingController* panel = RenderSettingController::Show(root->Center.get());
    // Both or neither: a catcher without its panel, or a panel without the catcher that closes it,
    // is removed again.
    if (!catcher || !panel) {
        if (catcher) engine::Destroy(catcher->gameObject());
        if (panel) engine::Destroy(panel->gameObject());
        return;
    }
    catcher->AddCallback(
        [self = engine::Ref<SusToggle>(this), panel = engine::Ref<RenderSettingController>(panel)] {
            if (panel) engine::Destroy(panel->gameObject());
            if (self) self->gameObject()->SetActive(true);
        });
    const SceneDataController* scene = SceneDataController::Instance();
    // The panel starts on the current settings. Its callbacks capture nothing and look the
    // controllers up when called, so they do not depend on this group.
    panel->Init(
        products->AllBrightness(), scene->floorTexture, scene->light_direction,
        [](float brightness) {
            if (ProductsController* now = ProductsController::Instance()) now->AllBrightness(brightness);
        },
        [](const std::string& texture) { SceneDataController::Instance()->floorTexture = texture; },
        [](const std::string& direction) { SceneDataController::Instance()->light_direction = direction; });
    gameObject()->SetActive(false);
}

void SusToggle::ShowTheList() {
    UIRoot* root = UIRoot::Instance();
    // The group hides only if the list was really made; otherwise it stays usable.
    if (!ProductList::Create(root ? root->transform() : nullptr)) return;
    if (ModelPool* pool = ModelPool::Instance()) pool->theFirstProduct = nullptr;
    gameObject()->SetActive(false);
}

void SusToggle::FreeLook() {
    FreeLookController* look = FreeLookController::Instance();
    if (!look) {
        engine::Debug::LogError("SusToggle: the scene has no free look");
        return;
    }
    // The group does not hide itself here; its object is handed to the free look instead.
    look->gameObject()->SetActive(true);
    look->BeginFreeLook(gameObject());
}

void SusToggle::EndLook() {
    if (FreeLookController* look = FreeLookController::Instance()) look->ReturnToNormal();
}

// Shows the group only when nothing is selected and the menu panel is active, so a missing
// products controller hides it. HideIconWithBool differs: it ignores the menu and takes a missing
// controller as nothing selected.
void SusToggle::HideIcon(engine::Transform* selection) {
    const ProductsController* products = ProductsController::Instance();
    const bool menuShown = products && products->panel_Menu && products->panel_Menu->activeSelf();
    gameObject()->SetActive(!selection && menuShown);
}

void SusToggle::HideIconWithBool(bool flag) {
    // A dialog that closes while a product is selected leaves the group hidden with the selection.
    const ProductsController* products = ProductsController::Instance();
    gameObject()->SetActive(flag && !(products && products->CurrentProduct()));
}

void SusToggle::TotalToggleClicked(bool flag) {
    // The running slide is stopped first, or a quick second click would leave two routines pulling
    // the panel towards opposite ends.
    StopRoutine(ie_numer);
    ie_numer = StartRoutine(OpenOrCloseButtons(flag));
}

// Each frame covers 0.3 of the distance left, so the slide slows towards its end and its duration
// depends on the frame rate. From 100 units away it leaves 70, then 49, and falls below kSlideEnd
// after 20 frames. The panel is tested again on each pass, as it may go while the routine waits.
engine::Routine SusToggle::OpenOrCloseButtons(bool open) {
    if (icon_TotalToggle) icon_TotalToggle->color = open ? engine::Color::white() : engine::Color::black();
    ShowHistoryButtons(!open);
    const engine::Vector3 target = open ? p_Open : p_Close;
    while (panal_buttons && engine::Vector3::Distance(panal_buttons->localPosition, target) >= kSlideEnd) {
        panal_buttons->localPosition =
            engine::Vector3::Lerp(panal_buttons->localPosition, target, kSlideShare);
        co_await engine::NextFrame{};
    }
    // The shrinking steps only come near the target, so the last bit is set exactly.
    if (panal_buttons) panal_buttons->localPosition = target;
    ie_numer = 0;
}

// The first click, whichever way it turns the toggle, opens the explaining window instead of
// sliding a notice. Snapping and the toggle's graphic are updated on that click as well.
void SusToggle::XifuController(bool on) {
    if (firstTimeToClick) {
        firstTimeToClick = false;
        if (littleWindowsController) littleWindowsController->ShowCloseXiFuWarning();
    } else {
        StopRoutine(xifuWarning);
        // A stopped routine leaves its notice visible halfway, so both are hidden before the next
        // one starts.
        HideNotices();
        xifuWarning = StartRoutine(SlideNotice(on ? xifu_Close : xifu_Open));
    }
    if (ProductsController* products = ProductsController::Instance()) products->use_Adsorb = !on;
    if (xifuToggle) ShowCheck(*xifuToggle, on);
}

void SusToggle::HideNotices() {
    for (const engine::Ref<engine::Image>& notice : {xifu_Close, xifu_Open})
        if (notice) notice->gameObject()->SetActive(false);
}

// The notice is taken by value, so the routine keeps its own Ref across its waits; a reference
// parameter could dangle after the first one.
engine::Routine SusToggle::SlideNotice(engine::Ref<engine::Image> notice) {
    if (!notice) co_return;
    // An earlier run leaves the notice faded and at its end position, so colours and place are
    // restored before it is shown.
    notice->color = close_warning_image;
    if (engine::Text* text = NoticeText(notice)) text->color = close_warning_text;
    notice->transform()->localPosition = warning_start_position;
    notice->gameObject()->SetActive(true);
    co_await engine::Seconds{kNoticeWait};
    // Position and colours move by the same share of 0.2 each frame. Over 100 units the distance
    // drops below kNoticeEnd after 21 frames, when under 1% of the starting opacity is left, so
    // hiding the notice makes no visible jump.
    while (notice) {
        engine::Transform& at = *notice->transform();
        if (engine::Vector3::Distance(at.localPosition, warning_end_position) < kNoticeEnd) {
            at.localPosition = warning_end_position;
            notice->gameObject()->SetActive(false);
            break;
        }
        at.localPosition = engine::Vector3::Lerp(at.localPosition, warning_end_position, kNoticeShare);
        notice->color = engine::Color::Lerp(notice->color, engine::Color::clear(), kNoticeShare);
        if (engine::Text* text = NoticeText(notice))
            text->color = engine::Color::Lerp(text->color, {1, 1, 1, 0}, kNoticeShare);
        co_await engine::NextFrame{};
    }
    // Tells OnDisable that no notice is left to hide.
    xifuWarning = 0;
}

} // namespace app
