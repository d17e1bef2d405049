#include "editing/RotController.h"
#include "editing/ShowHighController.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "tests/editing/EditingFixture.h"

#include <cmath>
#include <optional>

namespace app::editing_test {
namespace {

constexpr int kSize = 96;

// The editor's view from above onto a floor product at the origin, drawn into a small screen.
class GizmoRenderTest : public EditingTest {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(kSize, kSize);
        renderer.emplace(harness.runtime());
        ASSERT_TRUE(renderer->active());
        // Straight down, as over the room's floor.
        engine::SceneObject* light = engine::SceneObject::Create("light");
        light->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        light->AddComponent<engine::Light>()->intensity = 1 - engine::SceneRenderer::kAmbient;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = engine::Color::black();
        const engine::Vector3 eye(0, 6, -6);
        camera->transform()->SetPosition(eye);
        camera->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::zero() - eye));
    }
    void TearDown() override { renderer.reset(); }

    engine::Texture2D Picture() {
        Step();
        return renderer->ScreenPicture();
    }

    // The pixel where a world point is drawn.
    engine::Color At(const engine::Texture2D& picture, engine::Vector3 world) const {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    static bool Lit(engine::Color c) { return c.r + c.g + c.b > 0.3f; }

    std::optional<engine::Renderer> renderer;
};

// The ring goes round the selected product's base, clear in its middle, and leaves with the
// selection.
TEST_F(GizmoRenderTest, TheRingIsDrawnAroundTheSelectedProduct) {
    engine::Transform* product = Place({0, 0, 0});
    controller->SetCurrentProduct(product);
    const engine::Transform* ring = RotController::Instance()->transform();
    // On the ring's band, at a few angles away from the arrows on the side towards the camera.
    std::vector<engine::Vector3> band;
    for (const float degrees : {0.0f, 180.0f, 250.0f, 290.0f}) {
        const float a = degrees * engine::Mathf::Deg2Rad;
        band.push_back(ring->TransformPoint({0.48f * std::cos(a), 0, 0.48f * std::sin(a)}));
    }
    const engine::Vector3 inside = ring->TransformPoint({0.3f, 0, 0});

    engine::Texture2D picture = Picture();
    for (const engine::Vector3& point : band)
        EXPECT_TRUE(Lit(At(picture, point))) << point.x << ", " << point.z;
    EXPECT_FALSE(Lit(At(picture, inside)));

    controller->SetCurrentProduct(nullptr);
    picture = Picture();
    for (const engine::Vector3& point : band)
        EXPECT_FALSE(Lit(At(picture, point))) << point.x << ", " << point.z;
}

} // namespace
} // namespace app::editing_test
