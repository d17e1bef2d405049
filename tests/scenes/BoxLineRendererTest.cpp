/*
 * Checks the outlines drawn around a room box: which corners belong to each face, when the drawn
 * line follows the box, and where its colour is stored. The tests compare the static Outline
 * result and the renderer's positions with the fixture's box.
 */
#include "scenes/BoxLineRenderer.h"

#include "engine/render/LineRenderer.h"
#include "tests/scenes/RoomBoxFixture.h"

#include <gtest/gtest.h>
#include <vector>

using app::BoxLineRenderer;
using app::WallSpace;
using engine::Vector3;

namespace {

using BoxOutlineTest = RoomBoxTest;

TEST_F(BoxOutlineTest, EachFaceOutlinesItsFourCornersInWorldSpace) {
    // Corner order matters, since the lists are compared element by element; None must give an
    // empty list.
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
    // No finger is down, so the old corner remains although box and room have both moved.
    EXPECT_EQ(Line(*box->g1)[1], (Vector3{1, 0, 4}));
    engine::Input::BeginTouch(0, {10, 10});
    harness.Frame();
    // The new corner (1, 0, 5) plus the room's offset of 10 along z.
    EXPECT_EQ(Line(*box->g1)[1], (Vector3{1, 0, 15}));
    Lift();
}

TEST_F(BoxOutlineTest, LineColourIsTheEmission) {
    auto* outline = box->g2->GetComponent<BoxLineRenderer>();
    outline->ChangeLineColor(engine::Color::red());
    EXPECT_EQ(box->g2->GetComponent<engine::LineRenderer>()->material()->GetColor("_EmissionColor"),
              engine::Color::red());
}

} // namespace
