#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

// The enabled components of one kind, in the order they were enabled, for the drawing side to walk
// without searching the scenes. A component adds itself in OnEnable and leaves in OnDisable.
template <class T> class EnabledList {
  public:
    static void Add(T* component) {
        Remove(component);
        Items().emplace_back(component);
    }
    static void Remove(T* component) {
        std::erase_if(Items(), [component](const Ref<T>& item) { return !item || item == component; });
    }
    // The ones still there and enabled in an active object.
    static std::vector<T*> Live() {
        std::vector<T*> live;
        for (const Ref<T>& item : Items())
            if (item && item->isActiveAndEnabled()) live.push_back(item.get());
        return live;
    }

  private:
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

} // namespace engine
