#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Nubo::Utils {

// An array that views and lists may share; its size is its capacity. Empty pointer: no array.
template <class T> using Array = std::shared_ptr<std::vector<T>>;

// A list over an array it grows itself, with direct access to its count and buffer. Spare slots past
// `size` may still hold old elements. Not for use from several threads at once.
template <class T> class ImprovedList {
  public:
    Array<T> buffer;
    int size = 0;

    int Count() const { return size; }

    // Reads or writes any slot of the buffer, also past Count; std::out_of_range outside the buffer.
    T& operator[](int index) { return Slot(index); }
    const T& operator[](int index) const { return const_cast<ImprovedList*>(this)->Slot(index); }

    // Taken by value: the item may live in the buffer that growing replaces.
    void Add(T item) {
        if (Full()) {
            Grow();
        }
        (*buffer)[size++] = std::move(item);
    }

    void AddRange(const Array<T>& items) {
        if (!items) {
            return;
        }
        const Array<T> keep = items; // the list's own buffer stays alive while it grows
        for (const T& item : *keep) {
            Add(item);
        }
    }

    // An index at or beyond Count appends; a negative one fails with std::out_of_range.
    void Insert(int index, T item) {
        if (index < 0) {
            throw std::out_of_range("ImprovedList insert index " + std::to_string(index) + " is negative");
        }
        if (Full()) {
            Grow();
        }
        if (index >= size) {
            (*buffer)[size++] = std::move(item);
            return;
        }
        auto& slots = *buffer;
        std::move_backward(slots.begin() + index, slots.begin() + size, slots.begin() + size + 1);
        slots[index] = std::move(item);
        ++size;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        CloseGap(index);
        return true;
    }

    void RemoveAt(int index) {
        if (buffer && index >= 0 && index < size) {
            CloseGap(index);
        }
    }

    void Clear() { size = 0; }

    void Release() {
        size = 0;
        buffer.reset();
    }

    void Trim() {
        if (size <= 0) {
            buffer.reset();
        } else if (size < Capacity()) {
            // A copy, not a move: views may still show the old buffer.
            buffer = std::make_shared<std::vector<T>>(buffer->begin(), buffer->begin() + size);
        }
    }

    // Trims and hands out the list's own buffer; empty when the list is.
    Array<T> ToArray() {
        Trim();
        return buffer;
    }

    // Stable bubble sort in place: swaps neighbours while comparer(a, b) > 0.
    template <class Comparer> void Sort(Comparer comparer) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 1; i < size; ++i) {
                auto& slots = *buffer;
                if (comparer(slots[i - 1], slots[i]) > 0) {
                    std::swap(slots[i - 1], slots[i]);
                    swapped = true;
                }
            }
        }
    }

    // Walks slots 0 .. size - 1, reading size before each step, so changes made meanwhile show.
    struct End {};
    class Iterator {
      public:
        explicit Iterator(const ImprovedList* list) : list(list) {}
        const T& operator*() const { return (*list->buffer)[index]; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator==(End) const { return !list->buffer || index >= list->size; }

      private:
        const ImprovedList* list;
        int index = 0;
    };
    Iterator begin() const { return Iterator(this); }
    End end() const { return {}; }

  private:
    int Capacity() const { return buffer ? static_cast<int>(buffer->size()) : 0; }
    bool Full() const { return !buffer || size >= Capacity(); }

    void Grow() {
        auto next = std::make_shared<std::vector<T>>(static_cast<std::size_t>(std::max(2 * Capacity(), 32)));
        if (size > 0) {
            std::copy(buffer->begin(), buffer->end(), next->begin());
        }
        buffer = std::move(next);
    }

    T& Slot(int index) {
        if (!buffer) {
            throw std::out_of_range("ImprovedList has no buffer");
        }
        if (index < 0 || index >= Capacity()) {
            throw std::out_of_range("ImprovedList index " + std::to_string(index) + " is outside its " +
                                    std::to_string(Capacity()) + " slots");
        }
        return (*buffer)[static_cast<std::size_t>(index)];
    }

    int IndexOf(const T& item) const {
        for (int i = 0; i < size; ++i) {
            if ((*buffer)[i] == item) {
                return i;
            }
        }
        return -1;
    }

    // The slot past the new count keeps a copy of the last element until overwritten.
    void CloseGap(int index) {
        --size;
        auto& slots = *buffer;
        slots[index] = T{};
        for (int i = index; i < size; ++i) {
            slots[i] = slots[i + 1];
        }
    }
};

} // namespace Nubo::Utils
