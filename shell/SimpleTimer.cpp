/*
 * Counts down in Update while the running flag is set, then runs the stored action; Begin, Stop
 * and SetEvent only change what the next Update finds.
 */
#include "shell/SimpleTimer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace app {

SimpleTimer* SimpleTimer::Create() {
    return engine::SceneObject::Create("SimpleTimer")->AddComponent<SimpleTimer>();
}

void SimpleTimer::Begin(float t) {
    curQUpTime = t;
    needUpTime = true;
}

void SimpleTimer::Stop() {
    needUpTime = false;
}

void SimpleTimer::SetEvent(std::function<void()> action) {
    OnEvent = std::move(action);
}

void SimpleTimer::Update() {
    if (!needUpTime) return;
    // With 0.03 left, a frame of 0.05 gives -0.02, which fires and is reset to 0.
    if (curQUpTime > 0) curQUpTime -= engine::Time::deltaTime();
    if (curQUpTime <= 0) {
        curQUpTime = 0;
        needUpTime = false; // before the action, which may Begin again
        if (OnEvent) OnEvent();
    }
}

} // namespace app
