/*
 * Builds a material from the image's colour, shape and radius and puts it on the image. Start does
 * this once; later changes need another SetRadius call.
 */
#include "shell/RoundRect.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace app {

void RoundRect::Start() {
    SetRadius();
}

void RoundRect::SetRadius() {
    _image = GetComponent<engine::Image>();
    if (!_image) {
        engine::Debug::LogError("RoundRect: no image to round");
        return;
    }
    _material = std::make_shared<engine::UIMaterial>(shaderName);
    _image->material = _material;
    _material->SetColor("_Color", _image->color);
    const engine::Rect area = _image->rectTransform().rect();
    // A rectangle without width has no shape to keep.
    _Aspect = area.width > 0 ? area.height / area.width : 0;
    // An image 200 wide and 100 high gives 0.5.
    _material->SetFloat("_Aspect", _Aspect);
    _material->SetFloat("_RoundRadius", _RoundRadius);
}

} // namespace app
