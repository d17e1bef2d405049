#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace app {

// One row of the field-of-view table: a field of view in degrees per aspect class 0..4.
struct MyList {
    std::string description;
    std::vector<float> fovs;
};

// Frames the room photo of the set-up: shows it, turns it in steps of 90 degrees, letterboxes the
// main camera's viewport to it and sets the camera's field of view from the table by the chosen
// field-of-view class (row) and the photo's aspect class (column).
class AdjustScreen : public engine::Component {
  public:
    // The UI image that shows the photo.
    engine::Ref<engine::Image> background;
    // The field-of-view table, one row per field-of-view class; scene data, empty by default.
    std::vector<MyList> fovs;
    // The photo's aspect class, the column of the table.
    int photoScaleIndex = 0;

    int FovTypeIndex() const { return fovTypeIndex; }
    // Chooses the field-of-view class and applies it.
    void FovTypeIndex(int index);

    // Turns and frames the photo; the angle is brought into 0..359 and stored as the session's turn.
    void HandlerPhoto(int angle);
    // The main camera's field of view from the table; unchanged where the table lacks the row or the
    // row lacks the column.
    void SetFov();
    // Letterboxes the main camera's viewport to a picture of that size.
    static void CC(float width, float height);
    // 0 4:3, 1 3:4, 2 16:9, 3 9:16, 4 1:1; any other aspect 0.
    static int AspectClass(float aspect);

  protected:
    void Start() override;

  private:
    int fovTypeIndex = 0;
};

} // namespace app
