/*
 * Ends a banner either by a timed wait that destroys its whole scene object or by two calls on the
 * host.
 */
#include "shell/TitleWarning.h"

#include "engine/core/SceneObject.h"
#include "engine/host/HostActivity.h"

namespace app {

engine::Routine TitleWarning::StayMinutes() {
    co_await engine::Seconds{static_cast<double>(minutes)};
    engine::Destroy(gameObject());
}

void TitleWarning::Mine() {
    engine::host::CallHost([](engine::host::HostActivity& host) {
        host.GetDesignScheme("");
        host.Finish();
    });
}

} // namespace app
