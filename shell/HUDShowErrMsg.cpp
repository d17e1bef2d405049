/*
 * Fills a message box, fits its background to the text and destroys the object after a delay; Init
 * must run before Start, which reads the delay just once, and before SetHeight, which does nothing
 * without the parts Init finds.
 */
#include "shell/HUDShowErrMsg.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

namespace app {

void HUDShowErrMsg::Init(const std::string& ErrMsg, float delay) {
    Background_rect = &engine::RectTransform::Of(*gameObject());
    Err_text = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (Err_text) Err_text->text = ErrMsg;
    delay_time = delay;
}

void HUDShowErrMsg::SetHeight() {
    if (!Background_rect || !Err_text) return;
    const float height =
        Err_text->rectTransform().rect().height + 0.05f * static_cast<float>(engine::Screen::height());
    Background_rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    Err_text->SetEnabled(true);
}

void HUDShowErrMsg::Start() {
    Invoke([this] { engine::Destroy(gameObject()); }, delay_time);
}

} // namespace app
