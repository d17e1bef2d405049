/*
 * Builds edge handles for the faces of a room box and checks what a frame does to them. Handle
 * makes a handle with an image and a size button as its child, under one shared canvas; a frame
 * then lets it react to the box or to the camera's viewport. Checked are which of image and button
 * shows, how far the handle is shifted, and how the box follows a finger while the handle is
 * pressed.
 */
#include "scenes/ImageDrag.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/scenes/RoomBoxFixture.h"

#include <gtest/gtest.h>

using app::ImageDrag;
using app::WallSpace;
using engine::SceneObject;
using engine::Vector3;

namespace {

class ImageDragTest : public RoomBoxTest {
  protected:
    // The face has to be set before the first frame, because shift and switching depend on it. The
    // canvas is made on the first call and shared by later ones.
    ImageDrag* Handle(WallSpace face) {
        if (!canvas) {
            canvas = SceneObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
        }
        SceneObject* handle = SceneObject::Create("Edge");
        handle->transform()->SetParent(canvas->transform(), false);
        engine::RectTransform::Of(*handle);
        handle->AddComponent<engine::Image>();
        SceneObject* button = SceneObject::Create("Button_Set_Size");
        button->transform()->SetParent(handle->transform(), false);
        auto* edge = handle->AddComponent<ImageDrag>();
        edge->sign_WallSpace = face;
        edge->Button_Set_Size = button;
        return edge;
    }
    static bool SignShown(const ImageDrag& edge) {
        return edge.GetComponent<engine::Image>()->enabled() && !edge.Button_Set_Size->activeSelf();
    }

    SceneObject* canvas = nullptr;
};

TEST_F(ImageDragTest, SignShowsOnceTheFacesEdgeHasLeftTheView) {
    struct Case {
        float halfWidth, depth;
        WallSpace face;
        bool sign;
    };
    // 2 wide and 4 deep, the far corners lie just outside the view's sides; 0.6 wide and 1.5 deep
    // the far wall's bottom and top edges lie below and above it.
    const Case cases[] = {
        {1, 4, WallSpace::Right, true},      {1, 4, WallSpace::Left, true},
        {1, 4, WallSpace::Down, false},      {1, 4, WallSpace::Up, false},
        {0.3f, 4, WallSpace::Right, false},  {0.3f, 4, WallSpace::Left, false},
        {0.3f, 1.5f, WallSpace::Down, true}, {0.3f, 1.5f, WallSpace::Up, true},
    };
    engine::SceneObject* title = SceneObject::Create("Title");
    engine::RectTransform& titleRect = engine::RectTransform::Of(*title);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.face) * 100 + c.depth);
        const float w = c.halfWidth;
        box->CreateNewTypeBox({w, 0, 0}, {w, 0, c.depth}, {-w, 0, c.depth}, {-w, 0, 0}, 2.8f);
        ImageDrag* edge = Handle(c.face);
        edge->title_rect = &titleRect;
        harness.Frame();
        EXPECT_EQ(SignShown(*edge), c.sign);
        EXPECT_EQ(edge->Button_Set_Size->activeSelf(), !c.sign);
        if (c.face == WallSpace::Up) {
            // With the Up face the title moves as well: y is -106 without the sign and (106 -
            // 1920) * 2048 / 1080, about -3439.9, with it.
            const float y = c.sign ? (106.f - 1920) * 2048 / 1080 : -106;
            EXPECT_NEAR(titleRect.anchoredPosition().y, y, 1e-2f);
        }
    }
    // The far wall's handle never switches.
    ImageDrag* far = Handle(WallSpace::Forword);
    // The sign needs the image enabled, so with the image switched off by hand a switch to the
    // sign would be noticed.
    far->GetComponent<engine::Image>()->SetEnabled(false);
    harness.Frame();
    EXPECT_FALSE(far->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(far->Button_Set_Size->activeSelf());
}

TEST_F(ImageDragTest, StartShiftsTheHandleByTheLetterboxOnItsSide) {
    camera->rect = {0.05f, 0.1f, 0.9f, 0.8f};
    // The viewport leaves 0.1 of the height free above and below and 0.05 of the width at either
    // side. At 2048 units for 1080 pixels that is 0.1 * 1920 * 2048 / 1080, about 364.1, and 0.05
    // * 2048 = 102.4.
    const float vertical = 0.1f * 2048 / 1080 * 1920;
    const std::pair<WallSpace, engine::Vector2> cases[] = {
        {WallSpace::Down, {0, vertical}}, {WallSpace::Up, {0, -vertical}}, {WallSpace::Right, {-102.4f, 0}},
        {WallSpace::Left, {102.4f, 0}},   {WallSpace::Forword, {0, 0}},
    };
    std::vector<ImageDrag*> edges;
    for (const auto& [face, shift] : cases)
        edges.push_back(Handle(face));
    harness.Frame();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_NEAR(edges[i]->transform()->localPosition.x, cases[i].second.x, 1e-2f) << i;
        EXPECT_NEAR(edges[i]->transform()->localPosition.y, cases[i].second.y, 1e-2f) << i;
    }
}

TEST_F(ImageDragTest, PressedItMovesItsFaceWithTheFinger) {
    ImageDrag* far = Handle(WallSpace::Forword);
    harness.Frame();
    // Pressing switches off the box's own swipe through b, so the 60 px of travel is applied once,
    // by the handle, and the far wall ends at z 5 rather than further back.
    far->OnPointerDown({});
    EXPECT_FALSE(box->b);
    FingerMoves({0, 60});
    events.clear();
    harness.Frame();
    EXPECT_NEAR(box->v2.z, 5, 1e-4f);
    EXPECT_EQ(events, std::vector<int>{3});
    far->OnPointerUp({});
    EXPECT_TRUE(box->b);
    Lift();
    EXPECT_NEAR(box->v2.z, 5, 1e-4f);
}

} // namespace
