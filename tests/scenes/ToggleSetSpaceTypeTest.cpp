/*
 * Checks that a room preset, when its toggle is on, gives the room box new corners and a new
 * height and sets the scene scale from that height. Preset builds the toggle with its pictures and
 * runs one frame, after which the tests compare the fixture's box and the shared scene data.
 * Switching off changes the look of the toggle alone, and a height of zero or less leaves box and
 * scale as they were.
 */
#include "scenes/ToggleSetSpaceType.h"

#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "session/SceneDataController.h"
#include "tests/scenes/RoomBoxFixture.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Vector3;

namespace {

// A preset toggle on a canvas, with a check mark whose first child is the "chosen" picture.
class PresetTest : public RoomBoxTest {
  protected:
    app::ToggleSetSpaceType* Preset(float height, bool on) {
        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* item = engine::SceneObject::Create("Preset");
        item->transform()->SetParent(canvas->transform(), false);
        auto* toggle = item->AddComponent<engine::Toggle>();
        engine::SceneObject* mark = engine::SceneObject::Create("Checkmark");
        mark->transform()->SetParent(item->transform(), false);
        toggle->graphic = mark->AddComponent<engine::Image>();
        engine::SceneObject* chosen = engine::SceneObject::Create("Chosen");
        chosen->transform()->SetParent(mark->transform(), false);
        chosenImage = chosen->AddComponent<engine::Image>();
        // The toggle is on before the preset component exists and no event is sent, so the
        // component has to notice the state by itself.
        toggle->SetIsOnWithoutNotify(on);
        auto* preset = item->AddComponent<app::ToggleSetSpaceType>();
        preset->v_1 = {2, 0, 0};
        preset->v_2 = {2, 0, 6};
        preset->v_3 = {-2, 0, 6};
        preset->v_4 = {-2, 0, 0};
        preset->_high = height;
        // The corners and the height are assigned before this frame, because the preset is applied
        // during it.
        harness.Frame();
        return preset;
    }
    // Points to the picture of the latest Preset call; the scene object owns it.
    engine::Image* chosenImage = nullptr;
};

TEST_F(PresetTest, SwitchedOnItRebuildsTheBoxAndSetsTheScale) {
    app::ToggleSetSpaceType* preset = Preset(5.6f, true);
    // The scale is the preset height over the default 2.8, here 5.6 / 2.8 = 2.
    EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 2);
    EXPECT_EQ(box->vv3, (Vector3{-2, 5.6f, 6}));
    EXPECT_FLOAT_EQ(box->high, 5.6f);
    EXPECT_EQ(Line(*box->g1)[1], (Vector3{2, 0, 6})) << "outlines redrawn";
    EXPECT_TRUE(chosenImage->enabled());
    EXPECT_EQ(preset->_rect->sizeDelta(), app::ToggleSetSpaceType::kOnSize);

    // Off only shrinks it: the box keeps the preset.
    preset->_toggle->SetIsOn(false);
    EXPECT_FALSE(chosenImage->enabled());
    EXPECT_EQ(preset->_rect->sizeDelta(), app::ToggleSetSpaceType::kOffSize);
    EXPECT_EQ(box->v2, (Vector3{2, 0, 6}));
}

TEST_F(PresetTest, PresetWithoutAHeightLeavesBoxAndScale) {
    // Neither height can serve as a scale: 0 would give 0, and -2 would give about -0.71.
    for (float height : {0.f, -2.f}) {
        SCOPED_TRACE(height);
        Preset(height, true);
        EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 1);
        EXPECT_EQ(box->v2, (Vector3{1, 0, 4}));
        EXPECT_FLOAT_EQ(box->high, 2.8f);
    }
}

} // namespace
