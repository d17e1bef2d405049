#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Weak handle to a scene object or component: the only way to hold one across frames.
// It reads empty once its target has been destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) target_ = std::shared_ptr<T>(target->shared_from_this(), target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        T* target = target_.lock().get();
        return target && !target->destroyed() ? target : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U> bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    std::weak_ptr<T> target_;
};

} // namespace engine
