#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded MP3 audio: 16-bit signed little-endian samples, interleaved.
struct Mp3Pcm {
    int channels = 0;
    int frequency = 0;
    std::vector<std::uint8_t> pcm;
};

class Mp3Decoder {
  public:
    // Decodes a whole stream held in memory; none, with the reason in `error`, when it holds no
    // decodable audio.
    static std::optional<Mp3Pcm> Decode(std::span<const std::uint8_t> mp3, std::string& error);
};

} // namespace engine
