/*
 * Tests the room box's outlines and the preset toggles that resize the box. A preset that is
 * switched on passes its corners and height to the box, which changes the scene scale and redraws
 * the outlines; switching it off affects only the toggle's own look. The preset tests build a
 * small UI by hand and run one frame so that the component can start.
 */
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "scenes/BoxLineRenderer.h"
#include "scenes/ToggleSetSpaceType.h"
#include "session/SceneDataController.h"
#include "tests/scenes/RoomBoxFixture.h"

#include <gtest/gtest.h>
#include <vector>

using app::BoxLineRenderer;
using app::WallSpace;
using engine::Vector3;

namespace {

using BoxOutlineTest = RoomBoxTest;

// Returns a reference to the renderer's own points, so a later call shows the current line. The
// face must carry a LineRenderer.
const std::vector<Vector3>& Line(const engine::SceneObject& face) {
    return face.GetComponent<engine::LineRenderer>()->positions();
}

TEST_F(BoxOutlineTest, EachFaceOutlinesItsFourCornersInWorldSpace) {
    // Each side face lists two floor corners and then the two above them in reverse, so the line
    // runs round the face instead of crossing it.
    const std::pair<WallSpace, std::vector<Vector3>> outlines[] = {
        {WallSpace::Down, {box->v1, box->v2, box->v3, box->v4}},
        {WallSpace::Right, {box->v1, box->v2, box->vv2, box->vv1}},
        {WallSpace::Forword, {box->v2, box->v3, box->vv3, box->vv2}},
        {WallSpace::Left, {box->v3, box->v4, box->vv4, box->vv3}},
        {WallSpace::Up, {box->vv1, box->vv2, box->vv3, box->vv4}},
        {WallSpace::None, {}},
    };
    for (const auto& [face, corners] : outlines)
        EXPECT_EQ(BoxLineRenderer::Outline(*box, face), corners) << static_cast<int>(face);
    EXPECT_EQ(Line(*box->g3), BoxLineRenderer::Outline(*box, WallSpace::Forword)) << "drawn when it starts";

    // Lines follow a moved box only while a finger is down, through the turned room.
    room->transform()->SetPosition({0, 0, 10});
    box->CreateNewTypeBox({1, 0, 0}, {1, 0, 5}, {-1, 0, 5}, {-1, 0, 0}, 2.8f);
    harness.Frame();
    // Still the corner from before the move, as no touch has begun.
    EXPECT_EQ(Line(*box->g1)[1], (Vector3{1, 0, 4}));
    engine::Input::BeginTouch(0, {10, 10});
    harness.Frame();
    // The touch lets the line catch up: corner (1, 0, 5) moved by the room's 10 along z.
    EXPECT_EQ(Line(*box->g1)[1], (Vector3{1, 0, 15}));
    Lift();
}

TEST_F(BoxOutlineTest, LineColourIsTheEmission) {
    auto* outline = box->g2->GetComponent<BoxLineRenderer>();
    outline->ChangeLineColor(engine::Color::red());
    EXPECT_EQ(box->g2->GetComponent<engine::LineRenderer>()->material()->GetColor("_EmissionColor"),
              engine::Color::red());
}

// A preset toggle on a canvas, with a check mark whose first child is the "chosen" picture.
class PresetTest : public RoomBoxTest {
  protected:
    // Order matters: the toggle gets its state before the preset component is added, and corners
    // and height are filled in before the frame runs, so the preset starts with all of them in
    // place.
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
        toggle->SetIsOnWithoutNotify(on);
        auto* preset = item->AddComponent<app::ToggleSetSpaceType>();
        preset->v_1 = {2, 0, 0};
        preset->v_2 = {2, 0, 6};
        preset->v_3 = {-2, 0, 6};
        preset->v_4 = {-2, 0, 0};
        preset->_high = height;
        harness.Frame();
        return preset;
    }
    // Set by Preset and overwritten by each further call, so it belongs to the latest toggle.
    engine::Image* chosenImage = nullptr;
};

TEST_F(PresetTest, SwitchedOnItRebuildsTheBoxAndSetsTheScale) {
    app::ToggleSetSpaceType* preset = Preset(5.6f, true);
    // The box starts 2.8 high, so a preset height of 5.6 doubles the scale.
    EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 2);
    // An upper corner is the floor corner raised by the height: v_3 (-2, 0, 6) becomes (-2, 5.6,
    // 6).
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
    // Both toggles are on, so the height alone, zero or negative, must stop the preset from being
    // applied.
    for (float height : {0.f, -2.f}) {
        SCOPED_TRACE(height);
        Preset(height, true);
        EXPECT_FLOAT_EQ(app::SceneDataController::Instance()->scale, 1);
        EXPECT_EQ(box->v2, (Vector3{1, 0, 4}));
        EXPECT_FLOAT_EQ(box->high, 2.8f);
    }
}

} // namespace
