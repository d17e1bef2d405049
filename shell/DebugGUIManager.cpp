#include "shell/DebugGUIManager.h"

#include "engine/core/Ref.h"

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

} // namespace app
