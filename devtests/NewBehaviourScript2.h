#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <vector>

namespace app {

// Three set-up operations of the editor scene's kind; nothing calls them.
class NewBehaviourScript2 : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Component> menuButtons; // not read
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::SceneObject> trans_Lithting; // not read
    bool loadingOver = false;                        // not read

    // The main camera posed from the scene state's camera record; the canvas at the root of image
    // draws at 0.9 of the far plane.
    void ConfigCamera();
    // Letterbox viewports of the main camera and UICamera for a picture of the sprite's aspect.
    void ConfigScreen(const engine::Sprite& picture);
    // A mesh collider, holder and renderer of "Materials/FX_Matte Shadow" on the object, over the
    // fan of the vertices.
    void CreatMesh(engine::SceneObject* object, const std::vector<engine::Vector3>& vertices);
};

} // namespace app
