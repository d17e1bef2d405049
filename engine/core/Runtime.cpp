/*
 * Runs the engine frame by frame: Frame moves the game time on, then calls hooks, component
 * passes, routines and queued destroys in a fixed order. Register puts a component into the pass
 * lists and the Start queue, Refresh sends Awake, OnEnable and OnDisable when its state has
 * changed, and CallEach walks one pass list. Destroy only queues its target; the DestroyNow
 * functions take objects apart and set sweepDue_, so that the pass lists drop dead entries before
 * they are next walked. A routine runs to its first wait inside StartRoutine and is then polled
 * through Due by ResumeRoutines. User code is called through Guarded, so a throw ends that call
 * and not the frame.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/gestures/GestureRecogniser.h"
#include "engine/gui/GUI.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

// Tolerance for comparing accumulated frame times with due times.
constexpr double kTimeEpsilon = 1e-9;

// Nothing a component, hook or routine throws reaches the frame loop: it is logged and the loop
// goes on. Returns whether the call completed.
template <class Call, class Where> bool Guarded(Call&& call, Where&& where) {
    // The label is a callable, so its string is built only after something was thrown.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(where() + " failed: " + e.what());
    } catch (...) {
        Debug::LogError(where() + " failed");
    }
    return false;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
// Whether the component's class overrides the call, by the address the call resolves to (a GNU
// extension); a class that does not is left out of the pass.
bool Overrides(Component& component, void (Component::*call)()) {
    // Plain overrides nothing, so the call resolves to Component's own function for it. A class
    // that inherits Update unchanged gives the same address and is left out; one with its own
    // Update gives another.
    struct Plain final : Component {};
    static Plain plain;
    using Function = void (*)(Component*);
    return reinterpret_cast<Function>(component.*call) != reinterpret_cast<Function>(plain.*call);
}
#pragma GCC diagnostic pop
#else
// Without the extension every component takes part in every pass.
bool Overrides(Component&, void (Component::*)()) {
    return true;
}
#endif

} // namespace

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(Clock& clock) : clock_(clock), startTime_(clock.Now()) {
    // Thrown before current_ is touched, so the runtime already running stays current.
    if (current_) throw std::logic_error("Runtime: another runtime is already running");
    current_ = this;
    // CallEach finds a pass by its member pointer and does not check for a miss, so a call handed
    // to it needs an entry here.
    passes_ = {{{&Component::Update, {}},
                {&Component::LateUpdate, {}},
                {&Component::OnGUI, {}},
                {&Component::FixedUpdate, {}}}};
    Application::quitting_ = false;
    GUI::Reset();
    active_ = NewScene("", -1);
    kept_ = NewScene("DontDestroyOnLoad", -1);
}

Runtime::~Runtime() {
    Application::quitting_ = true;
    // Objects made by OnDestroy calls land in a fresh active scene and get another pass; what
    // still remains after a few passes is dropped without calls.
    for (int pass = 0; pass < 3 && (active_->rootCount() > 0 || kept_->rootCount() > 0); ++pass) {
        auto scene = std::exchange(active_, NewScene("", -1));
        DestroyScene(*scene);
        DestroyScene(*kept_);
    }
    // Stop destroys the coroutine frames, and the locals in them, while the scenes still exist.
    for (auto& task : routines_)
        Stop(*task);
    routines_.clear();
    active_.reset();
    kept_.reset();
    RunContext::Clear(); // in-flight requests are aborted with it; what a next run makes is its own
    // Reset last, so that OnDestroy calls and the destructors run by Clear can still reach
    // Runtime::Current(), though by Clear its scenes are gone.
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    if (!current_) throw std::logic_error("no engine runtime is running");
    return *current_;
}

bool Runtime::Exists() {
    return current_ != nullptr;
}

void Runtime::Frame(double deltaTime) {
    deltaTime_ = deltaTime;
    time_ += deltaTime;
    ++frameCount_;
    RaiseHooks(inputHooks, "input hook");
    // Comes before the component passes because CallEach skips a component that is not started:
    // one made in Update gets its Start and first Update in the next frame.
    RunStarts();
    RunFixedSteps(deltaTime);
    gestures::GestureRecogniser::Current().Step();
    CallEach(&Component::Update, "Update");
    net::HttpClient::Poll(); // completed requests reach their callbacks and awaiting routines
    ResumeRoutines(false);
    CallEach(&Component::LateUpdate, "LateUpdate");
    // The GUI pass records its controls first, so that drawing shows this frame's controls.
    GUI::BeginPass();
    CallEach(&Component::OnGUI, "OnGUI");
    GUI::EndPass();
    RaiseHooks(renderHooks, "render hook");
    ResumeRoutines(true);
    RaiseHooks(frameHooks, "frame hook");
    // Queued objects are freed here, when no pass is walking its list of plain pointers.
    RunDestroys();
    RunSceneActivation();
    Input::EndFrame();
}

void Runtime::Run() {
    double last = clock_.Now();
    while (!Application::isQuitting()) {
        const double frameStart = clock_.Now();
        Frame(frameStart - last);
        last = frameStart;
        if (Application::targetFrameRate > 0) {
            // The wait is measured from the frame's start, so work time counts towards it: at a
            // rate of 50, a frame begun at 10.000 and done at 10.012 sleeps 0.008. A frame that
            // took longer than its share does not sleep.
            const double left = frameStart + 1.0 / Application::targetFrameRate - clock_.Now();
            if (left > 0) clock_.Sleep(left);
        }
    }
}

bool Runtime::IsSceneLoaded(int handle) const {
    return active_->handle() == handle || kept_->handle() == handle;
}

void Runtime::QueueSceneActivation(std::function<bool()> step) {
    activations_.push_back(std::move(step));
}

void Runtime::ReplaceActiveScene(std::string name, int buildIndex, const std::function<void()>& build) {
    // The new scene is in place before the old objects go, so what their OnDestroy calls create
    // lands in the new one. The old scene, by then empty, lives on until its listeners have been
    // told.
    std::unique_ptr<Scene> old = std::exchange(active_, NewScene(std::move(name), buildIndex));
    DestroyScene(*old);
    Guarded([&] { sceneUnloaded.Raise(*old); }, [] { return std::string("scene unloaded listener"); });
    Assemble(build);
}

bool Runtime::Assemble(const std::function<void()>& build) {
    // Assemblies nest: an inner one returns early and leaves its components to the outermost.
    // Guarded swallows a throw from build, so the count is lowered again in that case too.
    ++assembling_;
    const bool built = Guarded(build, [] { return std::string("building objects"); });
    if (--assembling_ > 0) return built;
    // The list is taken out first, because an Awake below may start an assembly of its own, which
    // fills and empties assembled_ again.
    for (const auto& added : std::exchange(assembled_, {})) {
        if (auto component = added.lock()) {
            // Until this is cleared Refresh ignores the component, even when SetActive reaches it;
            // the call below then goes by its state at that moment.
            component->held_ = false;
            Refresh(*component);
        }
    }
    return built;
}

std::unique_ptr<Scene> Runtime::NewScene(std::string name, int buildIndex) {
    return std::make_unique<Scene>(++lastSceneHandle_, std::move(name), buildIndex);
}

void Runtime::DestroyScene(Scene& scene) {
    // Takes the first root anew each time, since destroy calls may add or remove roots; DestroyNow
    // erases the root from this list, which moves the loop on.
    while (!scene.roots_.empty())
        DestroyNow(*scene.roots_.front());
}

// --- components ---

void Runtime::Register(const std::shared_ptr<Component>& component) {
    for (Pass& pass : passes_)
        if (Overrides(*component, pass.call)) pass.members.push_back({component, component.get()});
    pendingStart_.push_back(component);
    if (assembling_ > 0) {
        component->held_ = true;
        assembled_.push_back(component);
    } else {
        // Awake and OnEnable run here, before AddComponent returns; Start waits for RunStarts.
        Refresh(*component);
    }
}

void Runtime::Refresh(Component& component) {
    if (component.held_ || component.destroyed()) return;
    SceneObject& object = *component.owner_;
    if (object.activeInHierarchy() && !component.awoken_) {
        // Set before the call, so that an Awake which switches its object off and on does not
        // bring about a second Awake.
        component.awoken_ = true;
        CallOn(component, &Component::Awake, "Awake");
    }
    // Worked out after Awake, which may have disabled or destroyed the component; it then gets no
    // OnEnable.
    const bool enable = component.enabled_ && object.activeInHierarchy() && !component.destroyed();
    if (enable != component.enableNotified_) {
        // Recorded before the call: if OnEnable deactivates its own object, the nested Refresh
        // sees an enabled component and sends the matching OnDisable.
        component.enableNotified_ = enable;
        if (enable)
            CallOn(component, &Component::OnEnable, "OnEnable");
        else
            CallOn(component, &Component::OnDisable, "OnDisable");
    }
    // Deactivating the object ends its routines; disabling just the component leaves them running.
    if (!object.activeInHierarchy()) StopRoutines(component, false);
}

void Runtime::CallOn(Component& component, Call call, const char* what) {
    Guarded([&] { (component.*call)(); },
            [&] { return std::string(what) + " of \"" + component.owner_->name + "\""; });
}

void Runtime::CallEach(Call call, const char* what) {
    SweepComponents();
    auto& members = std::find_if(passes_.begin(), passes_.end(), [call](const Pass& p) {
                        return p.call == call;
                    })->members;
    // Components added meanwhile are appended and not started yet; nothing is swept during a
    // pass, so indices stay valid.
    for (std::size_t i = 0, n = members.size(); i < n; ++i) {
        Component& component = *members[i].component;
        // Checked at the component's turn, so one disabled by an earlier call in this pass is
        // already skipped.
        if (component.started_ && !component.destroyed() && component.isActiveAndEnabled())
            CallOn(component, call, what);
    }
}

void Runtime::SweepComponents() {
    if (!std::exchange(sweepDue_, false)) return;
    // The handle is tested before the plain pointer is read, as that pointer dangles once the
    // component is freed.
    for (Pass& pass : passes_)
        std::erase_if(pass.members,
                      [](const Registered& r) { return r.handle.expired() || r.component->destroyed(); });
}

void Runtime::RaiseHooks(const Event<>& hooks, const char* what) {
    Guarded([&] { hooks.Raise(); }, [what] { return std::string(what); });
}

void Runtime::RunStarts() {
    std::vector<std::weak_ptr<Component>> waiting;
    // The queue is emptied first, so components made by a Start call wait for the next frame.
    for (const auto& pending : std::exchange(pendingStart_, {})) {
        auto component = pending.lock();
        if (!component || component->destroyed()) continue;
        if (!component->isActiveAndEnabled()) {
            waiting.push_back(pending);
            continue;
        }
        // Set before the call, so a component whose Start throws still takes part in the passes.
        component->started_ = true;
        CallOn(*component, &Component::Start, "Start");
    }
    // Components not yet active go back in front of those added meanwhile, which keeps creation
    // order.
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
}

void Runtime::RunFixedSteps(double deltaTime) {
    // Catches up in whole steps and carries the rest over. With a step of 0.02 and frames of 0.05,
    // the first frame runs 2 steps (to 0.04) and the second 3 (to 0.10); the tolerance keeps
    // rounding from losing that last one.
    while (fixedTime_ + Time::fixedStep <= time_ + kTimeEpsilon) {
        fixedTime_ += Time::fixedStep;
        // Code in a fixed step sees the step's length as its delta; the frame's own is put back
        // after the loop.
        deltaTime_ = Time::fixedStep;
        CallEach(&Component::FixedUpdate, "FixedUpdate");
        RaiseHooks(physicsHooks, "physics hook");
    }
    deltaTime_ = deltaTime;
}

// --- destruction ---

void Destroy(Object* target) {
    if (!target || target->destroyed_ || target->destroyQueued_) return;
    // The Transform must stay, since SceneObject::transform() takes the first component without a
    // check.
    if (dynamic_cast<Transform*>(target)) {
        Debug::LogError("Destroy: a Transform goes only with its object");
        return;
    }
    target->destroyQueued_ = true;
    // Queued weakly, so a target that goes down with its parent first is simply skipped by
    // RunDestroys.
    Runtime::Current().destroyQueue_.push_back(target->weak_from_this());
}

void Runtime::Retire(Component& component) {
    if (component.destroyed()) return;
    // Calls come in pairs: OnDisable goes only to a component that was told OnEnable, and
    // OnDestroy only to one that had Awake. A component on an object that was never active goes
    // without either.
    if (component.enableNotified_) {
        component.enableNotified_ = false;
        CallOn(component, &Component::OnDisable, "OnDisable");
    }
    if (component.awoken_) CallOn(component, &Component::OnDestroy, "OnDestroy");
    component.destroyed_ = true;
    StopRoutines(component, false);
}

void Runtime::DestroyNow(Component& component) {
    sweepDue_ = true;
    // Keeps the component alive past the erase below, which drops its owner's reference.
    auto keep = component.shared_from_this();
    Retire(component);
    std::erase_if(component.owner_->components_, [&](const auto& c) { return c.get() == &component; });
}

void Runtime::DestroyNow(SceneObject& object) {
    if (object.destroyed()) return;
    sweepDue_ = true;
    auto keep = object.shared_from_this();
    // Children go before their parent's components. The loop walks a copy because each child
    // erases itself from children_ and the calls may attach more.
    for (const auto& child : std::vector(object.children_))
        DestroyNow(*child);
    for (const auto& component : std::vector(object.components_))
        Retire(*component);
    // Whatever the calls above attached goes down too, without calls of its own.
    for (const auto& child : std::vector(object.children_))
        DestroyNow(*child);
    for (const auto& component : object.components_) {
        component->destroyed_ = true;
        StopRoutines(*component, false);
    }
    object.destroyed_ = true;
    // Drops the owning reference of the parent or scene; keep holds the object until this function
    // returns.
    std::erase_if(object.Siblings(), [&](const auto& o) { return o.get() == &object; });
}

void Runtime::RunDestroys() {
    // The size is read again each turn, so a Destroy called from OnDestroy is carried out in this
    // same step.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        auto target = destroyQueue_[i].lock();
        if (!target || target->destroyed()) continue;
        if (auto* object = dynamic_cast<SceneObject*>(target.get()))
            DestroyNow(*object);
        else
            DestroyNow(static_cast<Component&>(*target));
    }
    destroyQueue_.clear();
    SweepComponents();
    // Ended tasks stay listed until here, so the indices in ResumeRoutines hold; a running one is
    // kept because Resume still uses it.
    std::erase_if(routines_, [](const auto& task) { return !task->root && !task->running; });
}

// --- scenes ---

void DontDestroyOnLoad(SceneObject* root) {
    if (!root || root->destroyed()) return;
    if (root->parent_) {
        Debug::LogWarning("DontDestroyOnLoad: \"" + root->name +
                          "\" is not a root object; only roots are kept");
        return;
    }
    Runtime& runtime = Runtime::Current();
    Scene* kept = runtime.kept_.get();
    if (root->scene_ == kept) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& o) { return o.get() == root; });
    // Added to the new list before it leaves the old one, so the object has an owner throughout.
    kept->roots_.push_back(*it);
    roots.erase(it);
    root->scene_ = kept;
}

void Runtime::RunSceneActivation() {
    // Steps queued by an activation wait for the next frame.
    const std::size_t queued = activations_.size();
    std::size_t finished = 0;
    while (finished < queued) {
        // A copy, because the step may queue another and so move the stored functions while it
        // runs.
        auto step = activations_[finished];
        // Stays true when the step throws, so a failing step counts as finished and does not block
        // the queue.
        bool done = true;
        Guarded([&] { done = step(); }, [] { return std::string("scene activation"); });
        if (!done) break;
        ++finished;
    }
    // If the second of three steps returns false, finished is 1: the first is erased and the other
    // two keep their order.
    activations_.erase(activations_.begin(), activations_.begin() + static_cast<std::ptrdiff_t>(finished));
}

// --- routines ---

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine, bool invoke) {
    if (owner.destroyed() || !owner.owner_->activeInHierarchy()) {
        Debug::LogError("StartRoutine: \"" + owner.owner_->name +
                        "\" is inactive; the routine is not started");
        return 0;
    }
    const Routine::Handle root = routine.Release();
    if (!root) return 0;
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = ++lastRoutine_;
    task->owner = &owner;
    task->invoke = invoke;
    task->root = root;
    task->current = root;
    // The address holds while routines_ grows, since the vector moves the owning pointers and not
    // the tasks.
    root.promise().task = task.get();
    detail::RoutineTask& started = *task;
    routines_.push_back(std::move(task));
    Resume(started);
    // The routine may have finished already; its id is returned all the same. Ids start at 1,
    // leaving 0 for a routine that was not started.
    return started.id;
}

void Runtime::StopRoutines(const Component& owner, bool invokesOnly) {
    for (const auto& task : routines_)
        if (task->owner == &owner && task->root && (!invokesOnly || task->invoke)) Stop(*task);
}

void Runtime::StopRoutine(const Component& owner, RoutineHandle handle) {
    for (const auto& task : routines_)
        if (task->id == handle && task->owner == &owner) Stop(*task);
}

void Runtime::Stop(detail::RoutineTask& task) {
    // A routine that stops itself runs on to its next wait; its frame is freed once it is there.
    if (task.running) {
        task.stopRequested = true;
        return;
    }
    task.current = {};
    task.wait = {};
    // root is emptied before the frame is destroyed, so stopping the task again, even from a
    // destructor in that frame, does not destroy it twice.
    if (const auto root = std::exchange(task.root, {})) root.destroy();
}

void Runtime::Resume(detail::RoutineTask& task) {
    task.running = true;
    task.wait = {};
    task.current.resume();
    // Must be cleared before the Stop calls below, which would otherwise just note the request and
    // leave the frame alive.
    task.running = false;
    if (task.root.done()) {
        if (const auto error = task.root.promise().error)
            Guarded([&] { std::rethrow_exception(error); },
                    [&] { return "routine of \"" + task.owner->owner_->name + "\""; });
        Stop(task);
    } else if (task.stopRequested) {
        Stop(task);
    }
}

bool Runtime::Due(detail::RoutineTask& task, bool endOfFrame) {
    // endOfFrame has to match, so each of the two routine steps in a frame takes its own kind of
    // wait.
    if (!task.root || task.running || task.wait.endOfFrame != endOfFrame || frameCount_ < task.wait.notBefore)
        return false;
    bool ready = true;
    // A condition that throws ends its routine; without a condition, reaching the frame number is
    // enough.
    if (task.wait.ready &&
        !Guarded([&] { ready = task.wait.ready(); },
                 [&] { return "wait condition of a routine of \"" + task.owner->owner_->name + "\""; })) {
        Stop(task);
        return false;
    }
    return ready;
}

void Runtime::ResumeRoutines(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    // Routines started meanwhile have run to their first wait already.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i)
        if (Due(*routines_[i], endOfFrame)) Resume(*routines_[i]);
    inEndOfFrame_ = false;
}

// In frame 5 a plain wait gives 6. An end-of-frame wait gives 5 when begun in Update, so it ends
// in the same frame, and 6 when begun in the end-of-frame step.
long long Runtime::NotBefore(bool endOfFrame) const {
    // A wait never ends in the step it began in: an end-of-frame wait begun at the end of the
    // frame means the next frame's end.
    return endOfFrame && !inEndOfFrame_ ? frameCount_ : frameCount_ + 1;
}

// The due time is fixed now: 0.5 asked at 2.0 is due at 2.5. The function holds this runtime and
// must not outlive it.
std::function<bool()> Runtime::GameTimeReached(double seconds) const {
    return [this, due = time_ + seconds] { return time_ + kTimeEpsilon >= due; };
}

// Reads the clock at each poll, so it does not depend on the deltas given to Frame.
std::function<bool()> Runtime::RealTimeReached(double seconds) const {
    return [this, due = clock_.Now() + seconds] { return clock_.Now() + kTimeEpsilon >= due; };
}

} // namespace engine
