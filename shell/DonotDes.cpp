/*
 * Hands over the whole scene object, not just this component.
 */
#include "shell/DonotDes.h"

#include "engine/core/SceneObject.h"

namespace app {

void DonotDes::Start() {
    engine::DontDestroyOnLoad(gameObject());
}

} // namespace app
