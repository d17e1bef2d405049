#pragma once

#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

// Members held weakly, in the order they were added; destroyed members drop out by themselves.
template <class T> class RefList {
  public:
    void Add(T* member) {
        Remove(member);
        members_.emplace_back(member);
    }
    void Remove(const T* member) {
        std::erase_if(members_, [member](const Ref<T>& m) { return !m || m.get() == member; });
    }
    std::vector<T*> Get() const {
        std::vector<T*> alive;
        for (const Ref<T>& member : members_)
            if (member) alive.push_back(member.get());
        return alive;
    }

  private:
    std::vector<Ref<T>> members_;
};

} // namespace engine
