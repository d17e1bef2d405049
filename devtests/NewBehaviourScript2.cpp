/*
 * Applies stored camera data, fits viewports to a picture and turns a list of points into a
 * visible, collidable mesh. The three operations are independent and can be called in any order.
 * The triangle layout comes from fffff::FanTriangles, so a change of winding there also changes
 * the meshes made here.
 */
#include "devtests/NewBehaviourScript2.h"

#include "devtests/fffff.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "session/SceneDataController.h"

namespace app {

void NewBehaviourScript2::ConfigCamera() {
    engine::Camera* camera = engine::Camera::main();
    const SceneDataController* scene = SceneDataController::Instance();
    // Without a main camera or scene state nothing is changed, not even the canvas distance.
    if (!camera || !scene) return;
    const CameraData& data = scene->cameraData;
    camera->transform()->SetRotation(data.rotation);
    camera->transform()->SetPosition(data.position);
    camera->fieldOfView = data.fov;
    camera->nearClipPlane = data.near;
    camera->farClipPlane = data.far;
    // The distance follows the far plane so that the canvas stays inside the view range: a far
    // plane of 1000 puts it at 900.
    if (image)
        if (auto* canvas = image->transform()->root()->gameObject()->GetComponent<engine::Canvas>())
            canvas->planeDistance = 0.9f * data.far;
}

void NewBehaviourScript2::ConfigScreen(const engine::Sprite& picture) {
    if (picture.rect.height <= 0 || engine::Screen::height() <= 0) {
        engine::Debug::LogError("NewBehaviourScript2: a picture or screen without height has no aspect");
        return;
    }
    // p is the picture's aspect and s the screen's. A wider picture keeps the full width and gets
    // bars above and below; a narrower one gets bars at the sides. A 4:3 picture on a 16:9 screen
    // has p / s = 0.75, so the viewport starts at x = 0.125 and is 0.75 wide.
    const float p = picture.rect.width / picture.rect.height;
    const float s =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const engine::Rect viewport =
        p >= s ? engine::Rect(0, (1 - s / p) / 2, 1, s / p) : engine::Rect((1 - p / s) / 2, 0, p / s, 1);
    if (engine::Camera* camera = engine::Camera::main()) camera->rect = viewport;
    if (UICamera) UICamera->rect = viewport;
}

void NewBehaviourScript2::CreatMesh(engine::SceneObject* object,
                                    const std::vector<engine::Vector3>& vertices) {
    if (!object) return;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = vertices;
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(fffff::FanTriangles(vertices.size()), 0);
    // Normals are derived from the triangles, so the vertices and triangles must be set first.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // Components are added, not looked up, so a second call on the same object asks for another
    // set. Collider and filter share one mesh.
    object->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Resources::LoadMaterial("Materials/FX_Matte Shadow"));
}

} // namespace app
