#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class AdjustScreen;
class MeshController;
class ScrollViewRuler;

// The photo room set-up wizard, on the UI root of its scene: the photo turned upright, the room box
// fitted over it with its measure labels, the field-of-view class, an optional real measure that sets
// the scene scale, the photo's upload and the room record that the editor then opens.
class CanvasOverlayEventsController : public engine::Component {
  public:
    engine::Ref<engine::Button> stepFirst_Return, stepFirst_Next;
    engine::Ref<engine::Button> stepOneButton_Return, stepOneButton_Next;
    engine::Ref<engine::Button> SetScaleToolButton_Return, SetScaleToolButton_Next;
    // Measure buttons on the far wall's vertical edges (height) and its top and bottom edges (width);
    // their child text is the label.
    engine::Ref<engine::Button> height_Right, height_Left, width_Up, width_Down;
    engine::Ref<engine::Button> Warning_Enter, Warning_SetSize;
    engine::Ref<engine::Button> panel_stepfirst;
    engine::Ref<engine::Button> selectFOV;
    engine::Ref<engine::Toggle> toggle_Default;
    engine::Ref<engine::SceneObject> panal_StepFirst;
    // The box controls; its child "Panel" holds images.
    engine::Ref<engine::SceneObject> panal_Controller;
    engine::Ref<engine::SceneObject> panal_StepOne;
    engine::Ref<engine::SceneObject> panal_SetScaleTool;
    engine::Ref<engine::SceneObject> panal_Warning;
    // The busy overlay; its first child's child "Text" carries the message.
    engine::Ref<engine::SceneObject> image_Loading;
    // Its parent object is shown to open it.
    engine::Ref<ScrollViewRuler> scrollViewRuler;
    engine::Ref<engine::RectTransform> arrow;
    float Offset_Height_Rular = 0;
    engine::Ref<MeshController> t;
    bool isSetRular = false;
    int showValue_height = 0, showValue_width = 0;
    // 1 the ruler measures the height, 2 the width.
    int setRular_Type = 1;
    // The photo is not yet uploaded.
    bool isfirst = true;
    engine::Ref<engine::Button> turnRight, turnLeft;
    engine::Ref<AdjustScreen> adjustScreen;
    engine::Vector3 _rect1, _rect2, _rect3, _rect4, _rect5, _rect6;
    // The field-of-view picker's entries.
    std::vector<std::string> content;

    // A photo upload without a reply for this long is sent again on the next finish, seconds.
    static constexpr float kUploadPatience = 60;

    void StepFirstReturn();
    void StepFirstNext();
    void TurnLeft();
    void TurnRight();
    void StepOneReturn();
    void StepOneNextStep();
    // Places the measure buttons and updates the labels: 1 height, 2 width, 3 both.
    void HeightOrWidthHasChanged(int type);
    void SetHeightButtonClick(bool defaultSide);
    void SetWidthButtonClick(bool defaultSide);
    void SetScaleToolReturn();
    void SetScaleToolNextStep();
    void SetSizeFromWarning();
    void FinishWithNoSize();
    void SelectFov();
    void RecoverPosition();
    void InitTheButtonsPosition() {}
    // Lays the arrow on the screen from a to b (world points).
    void ResizeArrow(engine::RectTransform& arrow, engine::Vector3 a, engine::Vector3 b) const;

    // A real measure in metres for what setRular_Type names: the scene scale follows and the box is
    // rebuilt. False, with nothing changed, for a measure of 0 or less.
    bool ApplyMeasure(float metres);
    // A room record is being created.
    bool Finishing() const { return finishing; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine UploadPhoto();
    void SendPhoto();
    engine::Routine FinishRoutine();
    void FinishChecks();
    void FinishFailed();
    engine::Routine ShowBusy(std::string key, float seconds);
    void SetBusyText(const std::string& text);
    void BoxStep();
    // Sets the ruler to the label's value and opens it.
    void OpenRuler(int centimetres);
    void SetLabel(engine::Button* button, int centimetres) const;
    void RefreshSigns() const;
    void ColourOutlines(engine::Color color) const;
    engine::Vector3 P(engine::Vector3 corner) const;
    // The six step buttons with their taken local positions.
    std::array<std::pair<engine::Ref<engine::Button>*, engine::Vector3*>, 6> StepButtons();

    std::vector<std::uint8_t> photoJpeg;
    // Game time of the last send of the photo; negative before the first.
    float photoSentAt = -1;
    bool finishing = false;
    // The busy message or the finishing shown in image_Loading; 0 for none.
    engine::RoutineHandle busy = 0;
    std::optional<std::uint64_t> changedHeard;
};

} // namespace app
