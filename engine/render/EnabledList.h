#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

// Base of a component kind whose enabled members the drawing side walks without searching the
// scenes: a component joins the list when it is enabled and leaves it when it is disabled.
template <class T> class EnabledList : public Component {
  public:
    // The ones still there and enabled in an active object, in the order they were enabled.
    static std::vector<T*> Live() {
        std::vector<T*> live;
        for (const Ref<T>& item : Items())
            if (item && item->isActiveAndEnabled()) live.push_back(item.get());
        return live;
    }

  protected:
    void OnEnable() override {
        Remove();
        Items().emplace_back(static_cast<T*>(this));
    }
    void OnDisable() override { Remove(); }

  private:
    void Remove() {
        T* self = static_cast<T*>(this);
        std::erase_if(Items(), [self](const Ref<T>& item) { return !item || item == self; });
    }
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

} // namespace engine
