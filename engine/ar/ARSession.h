#pragma once

#include "engine/ar/ARScript.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::ar {

enum class PlaneFindingMode { Disabled, Horizontal };

struct ARSessionConfig {
    PlaneFindingMode planeFindingMode = PlaneFindingMode::Horizontal;
};

struct TrackedPlane {
    Pose centerPose;
};

// The AR session. This machine has no camera and no tracker, so the session plays the run's
// script (SetScript): step by step, at the start of each frame before anything else runs, it sets
// the tracking state, reports the planes found in that frame, poses the main camera as the device
// and changes the camera picture. Its clock is the game clock from its first frame (a pause while
// disabled does not restart it), so a manual clock replays it exactly.
class ARSession : public Component {
  public:
    // Planes are found only while this says horizontal; those of a step played while it is off are lost.
    ARSessionConfig config;

    static ARSession* Instance();
    // The script of every session of this run; none: the session never tracks and has no picture.
    static void SetScript(std::shared_ptr<const ARScript> script);

    TrackingState trackingState() const { return tracking_; }
    // Replaces the list's contents with the planes new in the current frame.
    void GetNewPlanes(std::vector<TrackedPlane>& planes) const;
    // The camera picture; none before the script gives one or when its file could not be read.
    const std::shared_ptr<const Texture2D>& feed() const { return feed_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Step();
    void Apply(const ARScriptStep& step);

    std::shared_ptr<const ARScript> script_;
    TrackingState tracking_ = TrackingState::Stopped;
    std::vector<TrackedPlane> newPlanes_;
    int newPlanesFrame_ = -1;
    std::optional<Pose> device_;
    std::shared_ptr<const Texture2D> feed_;
    std::size_t next_ = 0;
    int frame_ = -1;
    float startTime_ = 0;
    std::optional<Event<>::Id> hook_;
};

} // namespace engine::ar
