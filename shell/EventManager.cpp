#include "shell/EventManager.h"

#include "engine/core/RunContext.h"

namespace app {

EventManager& EventManager::Instance() {
    return engine::RunContext::Get<EventManager>();
}

void EventManager::ResetInstance() {
    Instance().eventDictionary.clear();
}

bool EventManager::RegisterEvent(EventKey eventKey, Listener listener) {
    if (!listener) return false;
    return eventDictionary.try_emplace(eventKey, std::move(listener)).second;
}

void EventManager::RemoveListening(EventKey eventKey) {
    eventDictionary.erase(eventKey);
}

void EventManager::TriggerEvent(EventKey eventKey, const std::any& mess) {
    const auto it = eventDictionary.find(eventKey);
    if (it == eventDictionary.end()) return;
    // A copy, so a listener that removes its own key does not destroy itself while running.
    const Listener listener = it->second;
    listener(mess);
}

} // namespace app
