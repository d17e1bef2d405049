/*
 * Polls the pointer and turns a short, nearly still press on empty space into a deselection or,
 * with nothing selected, a menu toggle. Update gathers the hold time and press point, then judges
 * them at release, with ProductUnder casting the ray. HandlerButtons flips menu_show and passes it
 * on, so taps and the showbuttons click share one state.
 */
#include "editing/ClickToCancel.h"

#include "editing/EditRecords.h"
#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "editing/ZheDang.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Pointer.h"
#include "shell/UIRoot.h"

namespace app {
namespace {

// Whether a product lies under the screen point; none does off the picture.
bool ProductUnder(engine::Vector2 screenPoint) {
    const ProductsController* controller = ProductsController::Instance();
    const std::optional<engine::Ray> ray = ProductsController::PointerRay(screenPoint);
    engine::RaycastHit hit;
    // Without a controller the answer is also false, so the spot counts as empty and a tap there
    // toggles the menus.
    return controller && ray &&
           engine::Physics::Raycast(*ray, hit, ClickToCancel::kRayDistance, controller->objectLayer);
}

} // namespace

void ClickToCancel::Start() {
    if (!showbuttons) return;
    const engine::Ref<ClickToCancel> self(this);
    showbuttons->onClick.Add([self] {
        if (self) self->HandlerButtons();
    });
}

void ClickToCancel::Update() {
    const ZheDang* ui = ZheDang::Instance();
    if (ui && ui->CheckGuiRaycastObjects()) {
        is_return = true;
        return;
    }
    // Added before the press test, so the reset below also drops the press frame's own time.
    if (engine::Pointer::held() && !is_return) ti += engine::Time::deltaTime();
    if (engine::Pointer::down() && !is_return) {
        beginpoint = engine::Pointer::position();
        if (!ProductUnder(beginpoint)) ti = 0;
    } else if (engine::Pointer::up() && !is_return) {
        endpoint = engine::Pointer::position();
        // Both limits are strict: a release 6 pixels across and 8 up from the press is exactly 10
        // away and no tap.
        if (ti < kQuickTapSeconds && engine::Vector2::Distance(beginpoint, endpoint) < kQuickTapPixels &&
            !ProductUnder(endpoint)) {
            ProductsController* controller = ProductsController::Instance();
            engine::Transform* selected = controller ? controller->CurrentProduct() : nullptr;
            if (selected) {
                // A product still loading is deselected without a record, so there is nothing to
                // undo.
                if (!ProductsController::IsLoading(*selected)) RecordCancelSelect(selected, false);
                controller->SetCurrentProduct(nullptr);
            } else {
                HandlerButtons();
            }
        }
    }
    // Reached only off the UI, so the flag suppresses just the first such frame.
    is_return = false;
}

void ClickToCancel::HandlerButtons() {
    menu_show = !menu_show;
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(menu_show);
    ShowMenu(menu_show);
    if (showbuttons) showbuttons->gameObject()->SetActive(!menu_show);
}

void ClickToCancel::ShowMenu(bool show) {
    ProductsController* controller = ProductsController::Instance();
    if (!controller || !controller->panel_Menu) return;
    controller->panel_Menu->SetActive(show);
    if (const RevocationCantroller* history = RevocationCantroller::Instance())
        for (const engine::Ref<engine::Button>& button : {history->revocationButton, history->recoverButton})
            if (button) button->gameObject()->SetActive(show);
}

} // namespace app
