#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

inline void PutLittleEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A chunk as a RIFF file holds it: four-letter id, 32-bit size, body, and a pad byte after an odd body.
inline Bytes Chunk(const std::string& id, const Bytes& body, bool pad = true) {
    Bytes out(id.begin(), id.end());
    PutLittleEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) {
        out.push_back(0);
    }
    return out;
}

inline Bytes FormatBody(int formatId, int channels, int frequency, int bits) {
    Bytes body;
    const int block = channels * bits / 8;
    PutLittleEndian(body, static_cast<std::uint32_t>(formatId), 2);
    PutLittleEndian(body, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(body, static_cast<std::uint32_t>(frequency), 4);
    PutLittleEndian(body, static_cast<std::uint32_t>(frequency * block), 4);
    PutLittleEndian(body, static_cast<std::uint32_t>(block), 2);
    PutLittleEndian(body, static_cast<std::uint32_t>(bits), 2);
    return body;
}

// "RIFF", the size of what follows, "WAVE", then the chunks in order.
inline Bytes Wave(std::initializer_list<Bytes> chunks) {
    Bytes rest{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) {
        rest.insert(rest.end(), chunk.begin(), chunk.end());
    }
    Bytes out{'R', 'I', 'F', 'F'};
    PutLittleEndian(out, static_cast<std::uint32_t>(rest.size()), 4);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

} // namespace testing_support
