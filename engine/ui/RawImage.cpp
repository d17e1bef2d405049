#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform& rect = rectTransform();
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

} // namespace engine
