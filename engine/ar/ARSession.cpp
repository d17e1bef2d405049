/*
 * Plays a script's timeline as the tracker. Awake takes the script from the run context, OnEnable
 * registers Step as an input hook, and Step applies the script steps now due, then poses the main
 * camera. Planes are reported only in the frame that found them, while tracking state, device pose
 * and feed last until a later step replaces them.
 */
#include "engine/ar/ARSession.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/RunContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

#include <fstream>
#include <iterator>

namespace engine::ar {
namespace {

struct RunScript {
    std::shared_ptr<const ARScript> script;
};

Ref<ARSession> s_instance;

std::shared_ptr<const Texture2D> LoadFeed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto picture = std::make_shared<Texture2D>(1, 1);
    if (bytes.empty() || !picture->LoadImage(bytes)) {
        Debug::LogError("AR session: the camera picture " + file.string() + " cannot be read");
        return nullptr;
    }
    return picture;
}

} // namespace

ARSession* ARSession::Instance() {
    return s_instance.get();
}

// Must come before the session's Awake, which copies the pointer; a session already awake keeps
// its old script.
void ARSession::SetScript(std::shared_ptr<const ARScript> script) {
    RunContext::Get<RunScript>().script = std::move(script);
}

void ARSession::GetNewPlanes(std::vector<TrackedPlane>& planes) const {
    planes.clear();
    if (newPlanesFrame_ == Time::frameCount()) planes = newPlanes_;
}

void ARSession::Awake() {
    s_instance = Ref<ARSession>(this);
    script_ = RunContext::Get<RunScript>().script;
    if (!script_) Debug::LogWarning("AR session: no script, so nothing is tracked");
}

void ARSession::OnEnable() {
    const Ref<ARSession> self(this);
    hook_ = Runtime::Current().inputHooks.Add([self] {
        if (self) self.get()->Step();
    });
}

void ARSession::OnDisable() {
    if (hook_) Runtime::Current().inputHooks.Remove(*hook_);
    hook_.reset();
}

void ARSession::Step() {
    if (++frame_ == 0) startTime_ = Time::time();
    const double elapsed = Time::time() - startTime_;
    // Several due steps are applied in one frame, but one that is not due holds back those behind
    // it: after a step for frame 10, a step for time 0 still waits for frame 10.
    while (script_ && next_ < script_->steps.size()) {
        const ARScriptStep& step = script_->steps[next_];
        // The small margin absorbs rounding: a step at 4.0 is due at 3.9999995.
        const bool due = step.frame ? *step.frame <= frame_ : *step.time <= elapsed + 1e-6;
        if (!due) break;
        Apply(step);
        ++next_;
    }
    if (!device_) return;
    if (Camera* camera = Camera::main()) {
        camera->transform()->SetPosition(device_->position);
        camera->transform()->SetRotation(device_->rotation);
    }
}

void ARSession::Apply(const ARScriptStep& step) {
    if (step.tracking) tracking_ = *step.tracking;
    if (step.device) device_ = step.device;
    // A picture that fails to load leaves the feed null, not the previous picture.
    if (step.feed) feed_ = LoadFeed(*step.feed);
    if (step.planes.empty() || config.planeFindingMode != PlaneFindingMode::Horizontal) return;
    // Cleared only by the frame's first step with planes, so that steps due together add up.
    if (newPlanesFrame_ != Time::frameCount()) newPlanes_.clear();
    newPlanesFrame_ = Time::frameCount();
    for (const Pose& pose : step.planes)
        newPlanes_.push_back({pose});
}

} // namespace engine::ar
