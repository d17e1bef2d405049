#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decompression of the lz-string format, in which the file server delivers model files.
class LzString {
  public:
    // The largest decoded text accepted, in bytes of UTF-8 (at most 1 GiB whatever the setting): a
    // few kilobytes of input can name gigabytes of output. Far above any model of the catalogue.
    static inline std::atomic<std::size_t> maxOutputBytes{std::size_t{512} << 20};

    // The UTF-8 text of lz-string's Base64 form. None for empty input, a character outside the
    // Base64 alphabet, data that ends before its end marker, a reference to an unknown entry, or
    // an output above maxOutputBytes (refused before any of it is allocated, with a warning).
    // Unpaired UTF-16 surrogates in the decoded text become U+FFFD.
    static std::optional<std::string> decompressFromBase64(std::string_view input);
};

} // namespace engine
