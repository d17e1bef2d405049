/*
 * Turns touches into camera changes, zoom and panning of the picture panel. Update picks the
 * gesture: a swipe at size 1 changes the camera, two fingers go to Pinch, and one finger on an
 * enlarged picture goes to Pan. The zoom and the picture point at the view's centre live in
 * SceneDataController and must change together with the panel's scale and position, or the edge
 * checks and the minimap go wrong. Zooming out runs CheckBound to keep the picture's edges outside
 * the view, and changes of view end in SetMinimapPosition.
 */
#include "scenes/CanvasController.h"

#include "editing/ProductsController.h"
#include "editing/ZheDang.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "scenes/InitScene.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"

#include <cmath>
#include <string>

namespace app {
namespace {

InitScene* SceneSetUp() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<InitScene>() : nullptr;
}

void ShowFloatingButtons(bool show) {
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(show);
}

} // namespace

void CanvasController::Start() {
    rect_transform = &engine::RectTransform::Of(*gameObject());
    if (const InitScene* init = SceneSetUp()) minimap_shrink_size = init->minimap_shrink_size;
    selection = ProductsController::Instance();
    // The callback tests its reference before writing to this component, and the handle is kept so
    // that OnDestroy can remove it.
    if (selection)
        selectionHeard = selection->callback_currentProduct.Add(
            [self = engine::Ref<CanvasController>(this)](engine::Transform* product) {
                if (self) self->HasProduct = product != nullptr;
            });
}

void CanvasController::OnDestroy() {
    if (selection && selectionHeard) selection->callback_currentProduct.Remove(*selectionHeard);
    selectionHeard.reset();
}

void CanvasController::Update() {
    const int touches = engine::Input::touchCount();
    // The sum covers one whole gesture. It is cleared before the returns below, so a lifted finger
    // resets it even while a product is selected.
    if (touches == 0) delt_total = {0, 0};
    if (HasProduct) return;
    if (const ZheDang* ui = ZheDang::Instance(); ui && ui->CheckGuiRaycastObjects()) return;
    const SceneDataController* scene = SceneDataController::Instance();
    const DataManager* hub = DataManager::Instance();

    // The swipe needs size 1 because one finger pans an enlarged picture. It comes before the
    // texture check and so works without a texture.
    if (hub && hub->camera_Count > 1 && scene->background_size_times == 1 && touches == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        delt_total = delt_total + touch.deltaPosition;
        if (touch.phase == engine::TouchPhase::Ended) {
            // On a screen 1080 pixels wide the finger must travel more than 108 pixels sideways;
            // vertical travel is not looked at.
            const float threshold = 0.1f * static_cast<float>(engine::Screen::width());
            if (InitScene* init = SceneSetUp(); init && delt_total.x > threshold)
                init->TurnUp();
            else if (init && delt_total.x < -threshold)
                init->TurnDown();
        }
    }

    // The size is read once and then kept. The frame that finds it also returns, so zooming starts
    // a frame later and the divisions by the size never meet 0.
    if (Camera_main_targetTexture_width == 0 || Camera_main_targetTexture_height == 0) {
        // Without a texture there is nothing to zoom.
        const engine::Camera* camera = engine::Camera::main();
        if (camera && camera->targetTexture) {
            Camera_main_targetTexture_width = camera->targetTexture->width();
            Camera_main_targetTexture_height = camera->targetTexture->height();
        }
        return;
    }
    if (!rect_transform) return;

    if (touches >= 2) {
        Pinch(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
        return;
    }
    // With fewer than two fingers down, the next pinch has to measure its start anew.
    twoTouch_Begen = true;
    if (touches == 1 && scene->background_size_times > 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) Pan(touch.deltaPosition);
    }
}

void CanvasController::Pinch(engine::Vector2 first, engine::Vector2 second) {
    SceneDataController* scene = SceneDataController::Instance();
    const auto W = static_cast<float>(Camera_main_targetTexture_width);
    const auto H = static_cast<float>(Camera_main_targetTexture_height);
    const float distance = engine::Vector2::Distance(first, second);
    // The first frame of a pinch only measures. The pivot moves to the point between the fingers
    // so that scaling grows around it. If the start is unusable the flag stays set and the next
    // frame tries again.
    if (twoTouch_Begen) {
        // Fingers on one spot give no scale to zoom by, a midpoint beside the picture no centre.
        const engine::Vector2 middle = scene->ScreenVectorChange((first + second) / 2);
        if (distance <= 0 || middle == SceneDataController::kOffPicture) return;
        two_touch_dir = distance;
        scale_x = rect_transform->transform()->localScale.x;
        scene->SetPivot(*rect_transform, {middle.x / W, middle.y / H});
        SetMinimapPosition();
        twoTouch_Begen = false;
        return;
    }
    // Measured from the pinch's start, not the previous frame, and cut to hundredths: a start
    // scale of 1 with fingers going from 200 to 333 apart gives 1.66.
    float zoom = std::trunc(scale_x * distance / two_touch_dir * 100) / 100;
    // A pinch that began at a limit and pushes beyond it changes nothing; otherwise the scale
    // stops at the limit.
    if (zoom > static_cast<float>(scaleMax)) {
        if (scale_x == static_cast<float>(scaleMax)) return;
        zoom = static_cast<float>(scaleMax);
    }
    if (zoom < static_cast<float>(scaleMin)) {
        if (scale_x == static_cast<float>(scaleMin)) return;
        zoom = static_cast<float>(scaleMin);
    }
    rect_transform->transform()->localScale = {zoom, zoom, 1};
    const engine::Vector2 pivot = rect_transform->pivot();
    const engine::Vector2 p{pivot.x * W, pivot.y * H};
    // The centre's distance from the pivot shrinks as the zoom grows: pivot 500, centre 600 and
    // zoom 1 to 2 give 550. This needs the old zoom, so it must come before the next line stores
    // the new one.
    scene->center_Larger = (scene->center_Larger - p) * scene->background_size_times / zoom + p;
    scene->background_size_times = zoom;
    // Only a shrinking picture can pull an edge into view.
    if (zoom < old_scale_x) CheckBound(old_scale_x);
    // Read back from the scene, since CheckBound may have reset the zoom to 1.
    old_scale_x = scene->background_size_times;
    SetMinimapPosition();
}

void CanvasController::Pan(engine::Vector2 pixels) {
    const SceneDataController* scene = SceneDataController::Instance();
    // Screen pixels into the units the panel is placed in.
    const engine::Transform* parent = rect_transform->transform()->parent();
    const float perUnit = parent ? parent->lossyScale().x : 1;
    // Written this way round, the test also turns away a scale that is not a number.
    if (!(perUnit > 0)) return;
    const engine::Vector2 v = pixels / perUnit;
    // The whole step is made first, then each axis that reached an edge is taken back alone, so
    // the picture can still slide along that edge.
    MoveMethod(v);
    const float zoom = scene->background_size_times;
    const int halfW = Camera_main_targetTexture_width / 2, halfH = Camera_main_targetTexture_height / 2;
    const auto pastEdge = [zoom](float centre, int size, int half) {
        // With a size of 1000 and zoom 2 the centre must stay strictly between 250 and 750.
        return centre * zoom <= static_cast<float>(half) ||
               (static_cast<float>(size) - centre) * zoom <= static_cast<float>(half);
    };
    if (pastEdge(scene->center_Larger.x, Camera_main_targetTexture_width, halfW)) MoveMethod({-v.x, 0});
    if (pastEdge(scene->center_Larger.y, Camera_main_targetTexture_height, halfH)) MoveMethod({0, -v.y});
}

void CanvasController::MoveMethod(engine::Vector2 v) {
    SceneDataController* scene = SceneDataController::Instance();
    rect_transform->SetAnchoredPosition(rect_transform->anchoredPosition() + v);
    // The view's centre moves against the panel, in unscaled picture units: at zoom 2, a step of
    // 10 to the right takes it 5 to the left.
    scene->center_Larger = scene->center_Larger - v / scene->background_size_times;
    SetMinimapPosition();
}

void CanvasController::CheckBound(float /*previousZoom*/) {
    SceneDataController* scene = SceneDataController::Instance();
    const auto W = static_cast<float>(Camera_main_targetTexture_width);
    const auto H = static_cast<float>(Camera_main_targetTexture_height);
    const auto halfW = static_cast<float>(Camera_main_targetTexture_width / 2);
    const auto halfH = static_cast<float>(Camera_main_targetTexture_height / 2);
    // These read the values afresh each time, because MoveMethod, SetPivot and ResetZoom change
    // them between the four edge checks.
    const auto zoom = [scene] { return scene->background_size_times; };
    const auto centre = [scene] { return scene->center_Larger; };
    const auto pivot = [this] { return rect_transform->pivot(); };
    // A side that has come into view is pushed back to the view's border and becomes the pivot, so
    // further shrinking leaves it there. With width 1000, zoom 1.5 and centre 300, 450 is below
    // 500: the panel moves by -50 and the centre becomes 333.3.
    if (pivot().x != 0 && centre().x * zoom() <= halfW) {
        // The pivot already sits on the opposite side, so both sides have been reached and the
        // picture no longer fills the view.
        if (pivot().x == 1) {
            ResetZoom();
        } else {
            MoveMethod({centre().x * zoom() - halfW, 0});
            scene->SetPivot(*rect_transform, {0, pivot().y});
        }
    }
    if (pivot().y != 0 && centre().y * zoom() <= halfH) {
        if (pivot().y == 1) {
            ResetZoom();
        } else {
            MoveMethod({0, centre().y * zoom() - halfH});
            scene->SetPivot(*rect_transform, {pivot().x, 0});
        }
    }
    // Mirror of the first check: centre 700 leaves 300 * 1.5 = 450, so the panel moves by +50 and
    // the centre becomes 666.7.
    if (pivot().x != 1 && (W - centre().x) * zoom() <= halfW) {
        if (pivot().x == 0) {
            ResetZoom();
        } else {
            MoveMethod({halfW - (W - centre().x) * zoom(), 0});
            scene->SetPivot(*rect_transform, {1, pivot().y});
        }
    }
    if (pivot().y != 1 && (H - centre().y) * zoom() <= halfH) {
        if (pivot().y == 0) {
            ResetZoom();
        } else {
            MoveMethod({0, halfH - (H - centre().y) * zoom()});
            scene->SetPivot(*rect_transform, {pivot().x, 1});
        }
    }
}

void CanvasController::ResetZoom() {
    SceneDataController* scene = SceneDataController::Instance();
    rect_transform->transform()->localScale = {1, 1, 1};
    scene->background_size_times = 1;
    scene->center_Larger = {static_cast<float>(Camera_main_targetTexture_width / 2),
                            static_cast<float>(Camera_main_targetTexture_height / 2)};
    // The pivot keeps its value; the call comes last so that it runs with scale and centre already
    // reset.
    scene->SetPivot(*rect_transform, rect_transform->pivot());
}

void CanvasController::SetMinimapPosition() {
    // Restarting the routine restarts its waits, so the minimap stays up while a gesture goes on.
    StopRoutine(_showMiniMap);
    _showMiniMap = StartRoutine(ShowMiniMap());
    if (!minimap_WithSize || minimap_shrink_size <= 0) return;
    const SceneDataController* scene = SceneDataController::Instance();
    const float zoom = scene->background_size_times;
    // The frame marks the visible part, half as wide and high at zoom 2.
    minimap_WithSize->transform()->localScale = {1 / zoom, 1 / zoom, 1 / zoom};
    const engine::Vector2 centre = scene->center_Larger;
    // From the minimap's pivot, its top right corner.
    const auto shrink = static_cast<float>(minimap_shrink_size);
    // With width 1000, shrink 10 and centre 500 the frame sits at x = -50.
    minimap_WithSize->transform()->localPosition = {
        (centre.x - static_cast<float>(Camera_main_targetTexture_width)) / shrink,
        (centre.y - static_cast<float>(Camera_main_targetTexture_height)) / shrink, 0};
}

// Shows the minimap for one second, then the zoom percentage for one more, then brings the
// floating buttons back. A run stopped midway leaves them hidden until the run replacing it ends.
engine::Routine CanvasController::ShowMiniMap() {
    engine::Transform* frame = minimap_WithSize ? minimap_WithSize->transform() : nullptr;
    engine::Transform* parent = frame ? frame->parent() : nullptr;
    const engine::Ref<engine::Transform> group(parent ? parent->parent() : nullptr);
    ShowFloatingButtons(false);
    if (group) group->gameObject()->SetActive(true);
    // A stopped run may have left the percentage showing.
    if (panal_Scale) panal_Scale->SetActive(false);
    co_await engine::Seconds{1};
    // The group is tested again because it may have gone during the wait.
    if (group) group->gameObject()->SetActive(false);
    if (panal_Scale) {
        // Read after the wait, so the label gives the zoom as it is now: 1.5 shows as "150%".
        const float zoom = SceneDataController::Instance()->background_size_times;
        if (auto* label = panal_Scale->GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(static_cast<int>(std::trunc(zoom * 100))) + "%";
        panal_Scale->SetActive(true);
    }
    co_await engine::Seconds{1};
    if (panal_Scale) panal_Scale->SetActive(false);
    ShowFloatingButtons(true);
}

} // namespace app
