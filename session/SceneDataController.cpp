/*
 * Holds the scene-wide state and converts points between the screen and the main camera's render
 * texture. The texture is shown in a centred band of the screen, and the conversions share the
 * band fractions, while the centre point and zoom factor shift and scale what is seen. Awake
 * registers the instance that Instance hands out. The back key opens a leave dialog, with
 * escBtn_canuse serving both as permission and as the mark that a dialog is open.
 */
#include "session/SceneDataController.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "session/Bridging.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"
#include "shell/WarningWindowClicked.h"

#include <algorithm>

namespace app {
namespace {

// The main camera's target texture; none while it draws to the screen.
const engine::RenderTexture* MainTarget() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->targetTexture.get() : nullptr;
}

// Clamped to [0, 1]; a ratio over an empty texture (not a number) reads 0.
float Unit(float value) {
    return value >= 1 ? 1 : value > 0 ? value : 0;
}

} // namespace

SceneDataController* SceneDataController::Instance() {
    if (s_instance) return s_instance.get();
    // Checked after the stored instance, which is still returned while quitting; what stops here
    // is the search and the creation of a new object.
    if (engine::Application::isQuitting()) return nullptr;
    for (engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<SceneDataController>(true)) return found;
    return engine::SceneObject::Create("Singleton of SceneDataController")
        ->AddComponent<SceneDataController>();
}

void SceneDataController::Awake() {
    // Instance itself does not store what it finds or creates; registration happens here, and the
    // instance that wakes last takes the place.
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

engine::Vector2 SceneDataController::ScreenVectorChange(engine::Vector2 point) const {
    const engine::RenderTexture* target = MainTarget();
    if (!target) return point;
    const float x = point.x / static_cast<float>(engine::Screen::width());
    const float y = point.y / static_cast<float>(engine::Screen::height());
    // The margin on each side of the band. With a width fraction of 0.8 it is 0.1, so on a screen
    // 1000 wide x 300 gives u = 0.25. For a texture 2000 wide, centre 1000 and zoom 2, the result
    // is 1000 - 0.25 * 2000 / 2 = 750.
    const float bw = (1 - screen_Change_width) / 2;
    const float bh = (1 - screen_Change_height) / 2;
    // A band of zero width has margins of 0.5 and rejects any point here, before the division
    // below could be by zero.
    if (x >= 1 - bw || x <= bw || y >= 1 - bh || y <= bh) return kOffPicture;
    const float u = (x - bw) / (1 - 2 * bw);
    const float v = (y - bh) / (1 - 2 * bh);
    return {center_Larger.x + (u - 0.5f) * static_cast<float>(target->width()) / background_size_times,
            center_Larger.y + (v - 0.5f) * static_cast<float>(target->height()) / background_size_times};
}

engine::Vector2 SceneDataController::ChangeToRealScreenVector(engine::Vector2 point) const {
    const auto sw = static_cast<float>(engine::Screen::width());
    const auto sh = static_cast<float>(engine::Screen::height());
    const engine::RenderTexture* target = MainTarget();
    // Without a target texture the screen's own size stands in, so with a full-size band a point
    // on the screen maps to itself.
    const float w = target ? static_cast<float>(target->width()) : sw;
    const float h = target ? static_cast<float>(target->height()) : sh;
    const float u = Unit(point.x / w);
    const float v = Unit(point.y / h);
    // The margin in pixels. On a screen 1000 wide with fraction 0.8 it is 100, so u = 0.25 lands
    // at 100 + 0.25 * 800 = 300. Centre and zoom play no part in this direction.
    const float cw = (1 - screen_Change_width) / 2 * sw;
    const float ch = (1 - screen_Change_height) / 2 * sh;
    return {cw + u * (sw - 2 * cw), ch + v * (sh - 2 * ch)};
}

void SceneDataController::SetPivot(engine::RectTransform& rect, engine::Vector2 pivot) const {
    rect.SetPivot(pivot);
    const engine::RenderTexture* target = MainTarget();
    const float w = target ? static_cast<float>(target->width()) : 0;
    const float h = target ? static_cast<float>(target->height()) : 0;
    // Without a texture there is no centre to zoom about.
    const float cx = w > 0 ? center_Larger.x / w : 0.5f;
    const float cy = h > 0 ? center_Larger.y / h : 0.5f;
    // The offset grows with the zoom and with the pivot's distance from the centre point. For
    // width 2000, pivot 0.5, centre 500 and zoom 2 it is 2 * (0.5 - 0.25) * 2000 = 1000. Without a
    // texture it is zero.
    rect.SetAnchoredPosition(
        {background_size_times * (pivot.x - cx) * w, background_size_times * (pivot.y - cy) * h});
}

void SceneDataController::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) ShowLeaveDialog();
}

void SceneDataController::ShowLeaveDialog() {
    if (!escBtn_canuse) return;
    UIRoot* root = UIRoot::Instance();
    engine::SceneObject* backdrop =
        engine::Resources::Instantiate("Prefabs/ClickToCancle", root ? root->transform() : nullptr);
    if (!backdrop) return;
    // Cleared once the backdrop exists, so a prefab that fails to load does not leave the back key
    // dead.
    escBtn_canuse = false;
    // The callbacks run later, when this component may be gone, so they hold a checked reference
    // instead of the bare pointer.
    const engine::Ref<SceneDataController> self(this);
    if (auto* click = backdrop->GetComponent<WarningWindowClicked>())
        click->OnBackImageClicked.Add([self] {
            if (self) self->OnBackclickToCancel();
        });
    const engine::Ref<engine::SceneObject> shown(backdrop);
    // The dialog is placed under the backdrop, so destroying the backdrop in the second callback
    // removes both.
    MessageNoTitle::Show(
        "tip_exitEditor", "quit", "continueDesign", backdrop->transform(),
        [self] {
            if (self) self->escBtn_canuse = true;
            Bridging::CallIosMethod("ExitTolka", "");
        },
        [self, shown] {
            if (self) self->escBtn_canuse = true;
            engine::Destroy(shown.get());
        });
}

} // namespace app
