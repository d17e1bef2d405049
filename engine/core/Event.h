#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Multicast event. A raise calls the listeners subscribed when it began, in subscription order;
// additions and removals made during a raise take effect from the next one.
// Each Add is one subscription; the id it returns is what removes it.
template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        const Id id = ++lastId_;
        listeners_.push_back({id, std::make_shared<const Handler>(std::move(handler))});
        return id;
    }

    // Returns whether the id was subscribed.
    bool Remove(Id id) {
        return std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; }) > 0;
    }

    void Raise(Args... args) const {
        const auto snapshot = listeners_;
        for (const Listener& listener : snapshot)
            (*listener.handler)(args...);
    }

    void Clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }

  private:
    struct Listener {
        Id id;
        std::shared_ptr<const Handler> handler;
    };
    std::vector<Listener> listeners_;
    Id lastId_ = 0;
};

} // namespace engine
