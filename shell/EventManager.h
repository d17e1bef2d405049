#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {
class RunContext;
}

namespace app {

enum class EventKey : std::int32_t {
    OnProductPanelClose = 0,
    OnRelatedGoodstItemSelect = 1,
    OnReturnErr = 2,
    OnFirstTipShow = 3,
    OnFirstTipClose = 4,
};

// The application-wide bus between screens that hold no references to each other: at most one listener
// per key, delivered synchronously, nothing queued. Main thread only.
//
// The argument is a std::any because raisers and listeners live in layers above this one (a catalogue
// tile, a reply's int code, a bool); an empty any is "nothing".
class EventManager {
  public:
    using Listener = std::function<void(const std::any&)>;

    static EventManager& Instance();
    // Empties every key of the one bus, so tests start from a clean state.
    static void ResetInstance();

    // Refused (false) when the key already has a listener, which stays, or when listener is empty.
    bool RegisterEvent(EventKey eventKey, Listener listener);
    void RemoveListening(EventKey eventKey);
    // Calls the key's listener with mess, if it has one; a listener may change the bus meanwhile.
    void TriggerEvent(EventKey eventKey, const std::any& mess = {});

  private:
    friend class engine::RunContext;
    EventManager() = default;

    std::map<EventKey, Listener> eventDictionary;
};

} // namespace app
