/*
 * Places a camera at (1, 2, 3) looking along +z and checks its conversions between world, screen
 * and viewport points, its rays, its pixel rectangle and the way cameras are listed. The expected
 * values are worked out by hand from a 90-degree view on a 200 x 100 screen, so changing the
 * fixture's numbers invalidates them. The z of a screen or viewport point is its distance in front
 * of the camera, not a depth-buffer value.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Camera;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraFixture : ::testing::Test {
    test::Harness harness;
    Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(200, 100);
        engine::SceneObject* object = engine::SceneObject::Create("camera");
        object->transform()->SetPosition({1, 2, 3});
        camera = object->AddComponent<Camera>();
        camera->fieldOfView = 90;
    }
};

// Points at known places of a 90-degree view on a 200 x 100 screen, and back.
TEST_F(CameraFixture, MapsWorldPointsToScreenPointsAndBack) {
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // At distance 10 the view reaches 10 up and 20 to each side.
    const Case cases[] = {
        {{1, 2, 13}, {100, 50, 10}}, {{21, 2, 13}, {200, 50, 10}}, {{1, 12, 13}, {100, 100, 10}},
        {{-19, -8, 13}, {0, 0, 10}}, {{1, 2, 5}, {100, 50, 2}},
    };
    // Both directions use the same pair: (21, 2, 13) lies 20 to the right at distance 10, the full
    // half width, so it lands on x = 100 + 100 = 200.
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
    EXPECT_NEAR(camera->aspect(), 2, 1e-6f);
    // The field of view reads back from the projection as the editor reads it.
    EXPECT_NEAR(2 * std::atan(1 / camera->projectionMatrix()(1, 1)) * 180 / 3.1415927f, 90, 1e-3f);
}

TEST_F(CameraFixture, ViewportPointsAreFractionsOfTheViewportRectangle) {
    camera->rect = {0.5f, 0.25f, 0.5f, 0.5f};        // 100 x 50 pixels from (100, 25)
    camera->transform()->SetEulerAngles({0, 90, 0}); // looking along +x
    EXPECT_EQ(camera->pixelRect(), engine::Rect(100, 25, 100, 50));
    ExpectNear(camera->ViewportToScreenPoint({0, 0, 4}), {100, 25, 4});
    ExpectNear(camera->ScreenToViewportPoint({150, 50, 4}), {0.5f, 0.5f, 4});
    // The centre of the viewport lies on the view axis, which now runs along +x, so distance 4
    // leads from (1, 2, 3) to (5, 2, 3).
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 4}), {5, 2, 3});
    ExpectNear(camera->WorldToViewportPoint({5, 6, 3}), {0.5f, 1, 4}); // 8 high at distance 4
    // The same point on the top edge of the viewport, in pixels: 25 + 1 * 50 = 75, not the
    // screen's top at 100.
    ExpectNear(camera->WorldToScreenPoint({5, 6, 3}), {150, 75, 4});
}

// A letterbox worked out for a very wide picture can come out with a negative height.
TEST_F(CameraFixture, ViewportOutsideTheTargetIsClampedAndANegativeOneIsEmpty) {
    camera->rect = {-0.5f, 0.5f, 2, 1}; // past every edge
    // The rectangle runs from -0.5 to 1.5 across and from 0.5 to 1.5 up; cut to 0..1, that leaves
    // the full width and the upper half.
    EXPECT_EQ(camera->pixelRect(), engine::Rect(0, 50, 200, 50));
    camera->rect = {0.05f, 0.55f, 0.9f, -0.1f};
    EXPECT_EQ(camera->pixelHeight(), 0);
    // With no height, width / height has no value, so aspect falls back to 1; the conversions
    // below must stay finite too.
    EXPECT_EQ(camera->aspect(), 1);
    const Vector3 viewport = camera->ScreenToViewportPoint({150, 50, 4});
    EXPECT_TRUE(std::isfinite(viewport.x) && std::isfinite(viewport.y));
    const Vector3 screen = camera->WorldToScreenPoint({1, 2, 13});
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
}

TEST_F(CameraFixture, RaysStartOnTheNearPlaneThroughTheScreenPoint) {
    const engine::Ray centre = camera->ScreenPointToRay({100, 50, 0});
    ExpectNear(centre.origin, {1, 2, 3 + camera->nearClipPlane});
    ExpectNear(centre.direction, {0, 0, 1});
    const engine::Ray corner = camera->ScreenPointToRay({200, 100, 0});
    // The corner ray is slanted, so the depth still to go, 10 - nearClipPlane, is divided by
    // direction.z to get the length along the ray. The check for 0 only avoids the division; a ray
    // without a forward part would then fail the comparison.
    ExpectNear(
        corner.GetPoint(corner.direction.z > 0 ? (10 - camera->nearClipPlane) / corner.direction.z : 0),
        camera->ScreenToWorldPoint({200, 100, 10}));

    camera->orthographic = true;
    camera->orthographicSize = 2; // 4 high, 8 wide
    const engine::Ray side = camera->ViewportPointToRay({1, 0.5f, 0});
    ExpectNear(side.origin, {5, 2, 3 + camera->nearClipPlane});
    ExpectNear(side.direction, {0, 0, 1});
    // The point is 4 left of and 2 above the camera, exactly the half width and half height, so it
    // falls on the top left corner whatever its distance.
    ExpectNear(camera->WorldToScreenPoint({-3, 4, 9}), {0, 100, 6});
}

TEST_F(CameraFixture, TargetTextureSetsThePixelSizeAndOrderFollowsDepth) {
    camera->targetTexture =
        std::make_shared<engine::RenderTexture>(64, 32, 16, engine::RenderTextureFormat::RGB565);
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_EQ(camera->pixelHeight(), 32);
    ExpectNear(camera->ViewportToScreenPoint({1, 1, 1}), {64, 32, 1});

    engine::SceneObject* other = engine::SceneObject::Create("second");
    auto* second = other->AddComponent<Camera>();
    second->depth = -1;
    // The lower depth comes first, although that camera was added later.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second, camera}));
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{second}));
    // No enabled camera carries the MainCamera tag yet; setting the tag on one that is already
    // enabled must be enough for it to be found.
    EXPECT_EQ(Camera::main(), nullptr);
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
}

TEST(CommandBuffers, AreKeptPerEventInTheOrderAdded) {
    test::Harness harness;
    auto* camera = engine::SceneObject::Create("camera")->AddComponent<Camera>();
    auto feed = std::make_shared<engine::CommandBuffer>();
    auto overlay = std::make_shared<engine::CommandBuffer>();
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, feed);
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, overlay);
    // A null buffer is dropped instead of stored: the list compared next holds just the other two.
    camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, nullptr);
    EXPECT_EQ(camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque),
              (std::vector<std::shared_ptr<engine::CommandBuffer>>{feed, overlay}));
    camera->RemoveCommandBuffer(engine::CameraEvent::BeforeForwardOpaque, feed);
    EXPECT_EQ(camera->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque).front(), overlay);
}

} // namespace
