#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// The frame loop and everything that lives for one run: scenes, components, routines, deferred
// destroys. One runtime is current at a time; destroying it destroys every object (with their
// OnDisable/OnDestroy calls), so each test can start from nothing.
//
// Frame(dt): inputHooks (the host feeds Input); Start of components created since the last frame; fixed steps
// of 0.02 s (FixedUpdate, then physicsHooks); the gesture events (engine/gestures); Update; completed HTTP
// requests; due routines; LateUpdate; the GUI pass (OnGUI); renderHooks (drawing); end-of-frame routines;
// frameHooks; deferred destroys; scene activation; the end of the input frame.
class Runtime {
  public:
    explicit Runtime(Clock& clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Throws std::logic_error when no runtime exists: engine objects need one.
    static Runtime& Current();
    static bool Exists();

    void Frame(double deltaTime);
    // The real loop: frames at Application::targetFrameRate until Application::Quit.
    void Run();

    Clock& clock() const { return clock_; }

    Event<> inputHooks;   // first in each frame: the host hands over its input events
    Event<> physicsHooks; // after each FixedUpdate step
    Event<> renderHooks;  // after LateUpdate and the GUI pass
    Event<> frameHooks;   // after end-of-frame routines, before deferred destroys
    Event<const Scene&> sceneUnloaded;

    Scene& activeScene() const { return *active_; }
    bool IsSceneLoaded(int handle) const;

    // Scene activation steps run in order at the end of each frame; a step returning false is
    // asked again next frame and holds back those after it.
    void QueueSceneActivation(std::function<bool()> step);
    // Destroys the active scene's objects, reports it unloaded and builds the new one.
    void ReplaceActiveScene(std::string name, int buildIndex, const std::function<void()>& build);

    // Runs `build` with Awake/OnEnable held back, then delivers them in creation order, so that
    // components of a built tree see the whole tree when they wake. Returns false (the error
    // logged) when `build` threw.
    bool Assemble(const std::function<void()>& build);

  private:
    friend class Component;
    friend class SceneObject;
    friend class Time;
    friend struct detail::WaitAwaiter;
    friend class Routine;
    friend void Destroy(Object*);
    friend void DontDestroyOnLoad(SceneObject*);

    using Call = void (Component::*)();

    void Register(const std::shared_ptr<Component>& component);
    void Refresh(Component& component);
    void CallOn(Component& component, Call call, const char* what);
    void CallEach(Call call, const char* what);
    void SweepComponents();
    void RaiseHooks(const Event<>& hooks, const char* what);
    void RunStarts();
    void RunFixedSteps(double deltaTime);
    void Retire(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void RunDestroys();
    void RunSceneActivation();

    RoutineHandle StartRoutine(Component& owner, Routine routine, bool invoke);
    void StopRoutines(const Component& owner, bool invokesOnly);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    void Stop(detail::RoutineTask& task);
    void Resume(detail::RoutineTask& task);
    bool Due(detail::RoutineTask& task, bool endOfFrame);
    void ResumeRoutines(bool endOfFrame);
    long long NotBefore(bool endOfFrame) const;
    std::function<bool()> GameTimeReached(double seconds) const;
    std::function<bool()> RealTimeReached(double seconds) const;

    std::unique_ptr<Scene> NewScene(std::string name, int buildIndex);
    void DestroyScene(Scene& scene);

    static Runtime* current_;

    Clock& clock_;
    double startTime_;
    double time_ = 0;
    double deltaTime_ = 0;
    double fixedTime_ = 0;
    long long frameCount_ = 0;
    bool inEndOfFrame_ = false;

    int lastSceneHandle_ = 0;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_; // objects that survive scene loads
    std::vector<std::function<bool()>> activations_;

    // Per pass, the components whose class overrides it, in creation order. A component is freed
    // only by a destroy step, never during a pass, so the passes call through the plain pointer;
    // the lists are swept after each destroy step.
    struct Registered {
        std::weak_ptr<Component> handle;
        Component* component;
    };
    struct Pass {
        Call call;
        std::vector<Registered> members;
    };
    std::array<Pass, 4> passes_;
    bool sweepDue_ = false;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    int assembling_ = 0;
    std::vector<std::weak_ptr<Component>> assembled_;
    std::vector<std::weak_ptr<Object>> destroyQueue_;

    RoutineHandle lastRoutine_ = 0;
    std::vector<std::unique_ptr<detail::RoutineTask>> routines_;
};

} // namespace engine
