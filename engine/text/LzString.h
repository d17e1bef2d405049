#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Decompression of the lz-string format, in which the file server delivers model files.
class LzString {
public:
    // The UTF-8 text of lz-string's Base64 form. None for empty input, a character outside the
    // Base64 alphabet, data that ends before its end marker, or a reference to an unknown entry.
    // Unpaired UTF-16 surrogates in the decoded text become U+FFFD.
    static std::optional<std::string> decompressFromBase64(std::string_view input);
};

} // namespace engine
