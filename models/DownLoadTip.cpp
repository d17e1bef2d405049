/*
 * Shows download progress by setting the fill of an image, if there is one.
 */
#include "models/DownLoadTip.h"

namespace app {

void DownLoadTip::SetValue(float value) {
    if (TipImage) TipImage->fillAmount = value;
}

} // namespace app
