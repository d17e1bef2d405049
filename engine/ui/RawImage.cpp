/*
 * Sizes the element to its texture, with the render texture taking precedence.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    if (!texture && !renderTexture) return;
    RectTransform& rect = rectTransform();
    // Joined anchors span nothing, so sizeDelta alone is the size: a 256 by 128 texture gives 256
    // by 128.
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(
        renderTexture
            ? Vector2(static_cast<float>(renderTexture->width()), static_cast<float>(renderTexture->height()))
            : Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

} // namespace engine
