#pragma once

#include "framework/utils/ImprovedList.h"
#include "framework/utils/NuboCollection.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Nubo::Utils {

// A map kept in two parallel lists with linear search; entries stay in the order they were added.
// Not for use from several threads at once.
template <class TKey, class TValue> class NuboDictionary {
  public:
    ImprovedList<TKey> keyList;
    ImprovedList<TValue> valueList;

    NuboDictionary() = default;
    NuboDictionary(TKey key, TValue value) { Add(std::move(key), std::move(value)); }
    explicit NuboDictionary(std::span<const std::pair<TKey, TValue>> pairs) {
        for (const auto& [key, value] : pairs) {
            Add(key, value);
        }
    }

    int Count() const { return keyList.Count(); }

    // Views sharing the trimmed lists' buffers.
    NuboCollection<TKey> Keys() { return NuboCollection<TKey>(keyList.ToArray()); }
    NuboCollection<TValue> Values() { return NuboCollection<TValue>(valueList.ToArray()); }

    // Reads or replaces the value of a present key; a missing key fails with std::out_of_range
    // naming it, and nothing is added.
    TValue& operator[](const TKey& key) { return valueList[IndexOfPresent(key)]; }
    const TValue& operator[](const TKey& key) const {
        return valueList[const_cast<NuboDictionary*>(this)->IndexOfPresent(key)];
    }

    // A key already present fails with std::invalid_argument naming it.
    void Add(TKey key, TValue value) {
        if (keyList.Contains(key)) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        KeyText(key));
        }
        keyList.Add(std::move(key));
        valueList.Add(std::move(value));
    }

    bool Remove(const TKey& key) {
        const int index = IndexOf(key);
        if (index < 0) {
            return false;
        }
        keyList.RemoveAt(index);
        valueList.RemoveAt(index);
        return true;
    }

    bool ContainsKey(const TKey& key) const { return keyList.Contains(key); }

    void Clear() {
        keyList.Clear();
        valueList.Clear();
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const int index = IndexOf(key);
        value = index < 0 ? TValue{} : valueList[index];
        return index >= 0;
    }

  private:
    int IndexOf(const TKey& key) const {
        for (int i = 0; i < keyList.Count(); ++i) {
            if (keyList[i] == key) {
                return i;
            }
        }
        return -1;
    }

    int IndexOfPresent(const TKey& key) {
        const int index = IndexOf(key);
        if (index < 0) {
            throw std::out_of_range(KeyText(key));
        }
        return index;
    }

    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string_view>) {
            return std::string(std::string_view(key));
        } else {
            static_assert(std::is_integral_v<TKey>, "dictionary keys need a text form for their errors");
            return std::to_string(key);
        }
    }
};

} // namespace Nubo::Utils
