#pragma once

#include <cstddef>
#include <vector>

namespace app {

// A list that grows by fixed blocks of 2^kBlockBits elements, holding at most one block more than it
// needs. Only the first block grows as a vector does, which keeps small lists small; past it nothing
// is moved or copied, so a parse fills lists of millions without touching twice the memory, as
// doubling does.
template <class T, unsigned kBlockBits = 12> class BlockList {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t index) const { return blocks_[index >> kBlockBits][index & kMask]; }
    T& operator[](std::size_t index) { return blocks_[index >> kBlockBits][index & kMask]; }

    void push_back(const T& value) {
        if ((size_ & kMask) == 0) [[unlikely]]
            AddBlock();
        blocks_.back().push_back(value);
        ++size_;
    }
    // Empty, with its memory given back.
    void clear() {
        std::vector<std::vector<T>>().swap(blocks_);
        size_ = 0;
    }

  private:
    static constexpr std::size_t kMask = (std::size_t{1} << kBlockBits) - 1;

    // Apart from push_back, which stays small enough to inline.
    [[gnu::noinline]] void AddBlock() {
        blocks_.emplace_back();
        if (size_ > 0) blocks_.back().reserve(kMask + 1);
    }

    std::vector<std::vector<T>> blocks_;
    std::size_t size_ = 0;
};

} // namespace app
