#include "engine/core/RunContext.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Slot {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> object;
};

struct Slots {
    std::mutex lock;
    std::vector<Slot> made; // in the order they were made
};

Slots& slots() {
    static Slots all;
    return all;
}

} // namespace

void* RunContext::Find(std::type_index type, void* (*make)(), void (*destroy)(void*)) {
    Slots& all = slots();
    const auto found = [&]() -> void* {
        for (const Slot& slot : all.made)
            if (slot.type == type) return slot.object.get();
        return nullptr;
    };
    {
        const std::lock_guard lock(all.lock);
        if (void* object = found()) return object;
    }
    // Made outside the lock, since a constructor may ask for other kinds; when two threads make the
    // same kind at once, the first one kept wins.
    std::unique_ptr<void, void (*)(void*)> object(make(), destroy);
    const std::lock_guard lock(all.lock);
    if (void* first = found()) return first;
    all.made.push_back(Slot{type, std::move(object)});
    return all.made.back().object.get();
}

void RunContext::Clear() {
    Slots& all = slots();
    // Destructors may ask for other kinds: they run outside the lock, and what they make goes in a
    // later pass.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Slot> made;
        {
            const std::lock_guard lock(all.lock);
            made.swap(all.made);
        }
        if (made.empty()) return;
        while (!made.empty())
            made.pop_back();
    }
}

} // namespace engine
