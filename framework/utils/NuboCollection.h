#pragma once

#include "framework/utils/ImprovedList.h"

#include <utility>

namespace Nubo::Utils {

// A read-only view of an array, which may be none; it shows whatever the array holds now.
template <class T> class NuboCollection {
  public:
    explicit NuboCollection(Array<T> buffer = nullptr) : buffer(std::move(buffer)) {}

    int Count() const { return buffer ? static_cast<int>(buffer->size()) : 0; }

    const T* begin() const { return buffer ? buffer->data() : nullptr; }
    const T* end() const { return buffer ? buffer->data() + buffer->size() : nullptr; }

  private:
    Array<T> buffer;
};

} // namespace Nubo::Utils
