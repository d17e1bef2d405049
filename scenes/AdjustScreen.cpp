/*
 * Fits the camera to the session's photo and its turn. Start fills in the scene defaults and
 * passes the stored turn to HandlerPhoto, which sets the viewport through CC, picks the table
 * column with AspectClass and ends in SetFov. A later choice of field-of-view class goes straight
 * to SetFov and leaves the viewport alone.
 */
#include "scenes/AdjustScreen.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/DateTime.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"

namespace app {

void AdjustScreen::Start() {
    SceneDataController* scene = SceneDataController::Instance();
    DataManager* hub = DataManager::Instance();
    scene->floorTexture = "board";
    scene->light_direction = "top";
    if (background) background->sprite = scene->background;
    HandlerPhoto(hub ? hub->rotate_Image : 0);
    ResourceManager::saveName() = (hub ? hub->getLanguageValue("realscenedesign") : std::string()) +
                                  Nubo::Utils::DateTime::Now().ToString("MMdd");
    if (hub) hub->return_photodata.reset();
}

void AdjustScreen::FovTypeIndex(int index) {
    // Stored unchecked; SetFov tests the range before it reads the table.
    fovTypeIndex = index;
    SetFov();
}

int AdjustScreen::AspectClass(float aspect) {
    // Cutting to whole hundredths gives 133 for 4:3 and 177 for 16:9, each in the middle of a band
    // five wide. An aspect of 1.5 gives 150, fits no band and falls to class 0.
    const int a = static_cast<int>(100 * aspect);
    if (a >= 131 && a <= 135) return 0;
    if (a >= 73 && a <= 77) return 1;
    if (a >= 175 && a <= 179) return 2;
    if (a >= 54 && a <= 58) return 3;
    if (a >= 98 && a <= 102) return 4;
    return 0;
}

void AdjustScreen::HandlerPhoto(int angle) {
    // One full turn is added or taken once: -90 becomes 270 and 450 becomes 90. Input from -360 to
    // 719 ends in 0..359.
    if (angle < 0)
        angle += 360;
    else if (angle >= 360)
        angle -= 360;
    if (DataManager* hub = DataManager::Instance()) hub->rotate_Image = angle;
    const SceneDataController* scene = SceneDataController::Instance();
    const engine::Sprite* photo = scene && scene->background ? scene->background.get() : nullptr;
    const float w = photo ? photo->rect.width : 0, h = photo ? photo->rect.height : 0;
    engine::Transform* shown = background ? background->transform() : nullptr;
    float aspect = 0;
    // The aspect stays 0 here, which AspectClass maps to class 0, so the field of view is still
    // set below.
    if (w <= 0 || h <= 0) {
        engine::Debug::LogError("AdjustScreen: the room photo has no size: it is not framed");
    } else if (angle == 0 || angle == 180) {
        CC(w, h);
        if (shown) {
            shown->SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
            shown->localScale = {1, 1, 1};
        }
        aspect = w / h;
    } else if (angle == 90 || angle == 270) {
        // A quarter turn swaps the sides, so the viewport is fitted to h by w.
        CC(h, w);
        if (shown) {
            // The shown turn runs opposite to the stored one: 90 is shown as 270 and 270 as 90.
            shown->SetLocalEulerAngles({0, 0, angle == 90 ? 270.0f : 90.0f});
            // In an area shaped h by w, these factors exchange the image's sides so that it covers
            // the area again once turned. A 4:3 photo gets about 1.33 and 0.75.
            shown->localScale = {w / h, h / w, 1};
        }
        aspect = h / w;
    } else {
        // At any other angle the viewport and the image keep their state; only the aspect class is
        // renewed.
        aspect = w / h;
    }
    photoScaleIndex = AspectClass(aspect);
    // Each call goes back to the first row, so a class chosen through FovTypeIndex has to be
    // chosen again after a turn.
    fovTypeIndex = 0;
    SetFov();
}

void AdjustScreen::SetFov() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The row is tested before the column, because the column test already reads that row.
    if (fovTypeIndex < 0 || fovTypeIndex >= static_cast<int>(fovs.size()) || photoScaleIndex < 0 ||
        photoScaleIndex >= static_cast<int>(fovs[fovTypeIndex].fovs.size())) {
        engine::Debug::LogWarning("AdjustScreen: the field-of-view table has no entry for class " +
                                  std::to_string(fovTypeIndex) + " and aspect " +
                                  std::to_string(photoScaleIndex) + ": the field of view is kept");
        return;
    }
    camera->fieldOfView = fovs[fovTypeIndex].fovs[photoScaleIndex];
}

void AdjustScreen::CC(float width, float height) {
    engine::Camera* camera = engine::Camera::main();
    const auto sw = static_cast<float>(engine::Screen::width()),
               sh = static_cast<float>(engine::Screen::height());
    if (!camera || width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return;
    const float p = width / height, s = sw / sh;
    // Both cases are centred. A 4:3 picture on a 16:9 screen has p / s = 0.75: width 0.675, x
    // 0.1625, height 0.9. A 16:9 picture on a 4:3 screen has s / p = 0.75: width 0.9, height 0.65,
    // y 0.175.
    const engine::Rect viewport = p >= s ? engine::Rect{0.05f, (1.1f - s / p) / 2, 0.9f, s / p - 0.1f}
                                         : engine::Rect{(1 - 0.9f * p / s) / 2, 0.05f, 0.9f * p / s, 0.9f};
    // A picture far wider than the screen would leave a viewport of no height.
    if (viewport.width <= 0 || viewport.height <= 0) {
        engine::Debug::LogError("AdjustScreen: a picture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " leaves no viewport: the viewport is kept");
        return;
    }
    camera->rect = viewport;
}

} // namespace app
