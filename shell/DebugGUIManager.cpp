#include "shell/DebugGUIManager.h"

#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"

#include <string>

namespace app {
namespace {

engine::Ref<DebugGUIManager>& Last() {
    static engine::Ref<DebugGUIManager> last;
    return last;
}

} // namespace

DebugGUIManager* DebugGUIManager::Instance() {
    return Last().get();
}

void DebugGUIManager::Awake() {
    Last() = this;
}

void DebugGUIManager::OnGUI() {
    using engine::GUI;
    // The pass's colour and label style stay as they were for the overlays drawn after this one.
    const engine::Color color = GUI::color;
    const engine::GUIStyle label = GUI::skin.label;
    const float x = 0.75f * static_cast<float>(engine::Screen::width());
    GUI::color = engine::Color::black();
    GUI::skin.label.fontSize = 25;
    GUI::Label(engine::Rect(x, 10, 100, 150), "请求接口：" + std::to_string(jiekou));
    GUI::Label(engine::Rect(x, 50, 100, 150), "实例化模型：" + std::to_string(shilihua));
    GUI::color = color;
    GUI::skin.label = label;
}

} // namespace app
