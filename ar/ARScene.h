#pragma once

namespace app {

// The AR scene: the camera with the session's picture behind it and its captures, the session, the
// ground and the marker, the hints, the button panel and the driver.
void BuildARScene();

} // namespace app
