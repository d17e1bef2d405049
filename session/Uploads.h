#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "session/Interface.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class DataManager;

// What the session sends back of the user's work: the room photo's upload and registration, the room's
// camera-setting save, and the usage records. The hub forwards its operations here; the routines run
// on the hub.
class Uploads {
  public:
    using Json = nlohmann::ordered_json;
    // A reply's val, only for an accepted request.
    using Accepted = std::function<void(const Json& val)>;
    using Bytes = std::vector<std::uint8_t>;

    // The one holder of the room's yaw: the floor face of the room box editor (MeshController's g1),
    // which the editor sets when it starts. The camera-setting save sends the yaw of its topmost
    // parent, the room root that the rotation handles turn; empty outside the room set-up scene.
    static inline engine::Ref<engine::Transform> roomBoxFloorFace;

    // The usage record of the tag, as the host and the usage server get it.
    static Json UsageRecord(const DataManager& hub, const std::string& tag);

    // The photo upload routine: stopping it stops its callback.
    static engine::Routine Upload(DataManager& hub, Bytes bytes, Accepted callback);
    static engine::Routine Register(DataManager& hub, std::string filename, Accepted callback);
    // Sends the save on a fresh request object; callback gets the reply's val when the save was
    // accepted, none otherwise.
    static void SaveCameraSetting(DataManager& hub, Interface::OnReturnCallBack callback, float width,
                                  float height, const Json& pic_val);
    static void RecordUserOperation(DataManager& hub, const std::string& tag);

    // The room photo turned by clockwiseDegrees as JPEG; a turned photo replaces the scene's
    // background. Empty, with an error, without a background.
    static Bytes RotateWithAngle(int clockwiseDegrees);
};

} // namespace app
