/*
 * Provides one shared tool object, kept across scene loads, that opens error toasts on a given
 * canvas.
 */
#include "shell/MyHUDTool.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shell/Dialog.h"
#include "shell/HUDShowErrMsg.h"

namespace app {

MyHUDTool* MyHUDTool::Instance() {
    static engine::Ref<MyHUDTool> instance;
    // An empty Ref means first use or a destroyed object; either way a new one is made.
    if (!instance) {
        engine::SceneObject* object = engine::SceneObject::Create("MyHUDTool");
        engine::DontDestroyOnLoad(object);
        instance = object->AddComponent<MyHUDTool>();
    }
    return instance.get();
}

void MyHUDTool::ShowErrMsg(engine::Transform* canvas, const std::string& ErrMsg, float delay) {
    if (auto* toast = Dialog::Open<HUDShowErrMsg>("ErrMsg", canvas)) toast->Init(ErrMsg, delay);
}

} // namespace app
