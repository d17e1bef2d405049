/*
 * Decodes an MP3 stream with libmpg123, feeding it in small pieces and collecting 16-bit samples.
 * Each piece is drained before the next is fed, so the output buffer can keep a fixed size. The
 * channel count and rate come from the decoder's format notice and must not change afterwards,
 * since the result has room for only one of each.
 */
#include "engine/audio/Mp3Decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mpg123.h>
#include <mutex>

namespace engine {
namespace {

using Handle = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>;

constexpr std::size_t ReadSize = 4096;

// The decoder gives host-order samples; stored audio is little-endian.
void AppendLittleEndian(const unsigned char* samples, std::size_t bytes, std::vector<std::uint8_t>& pcm) {
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::int16_t value;
        // Copying the bytes avoids reading a 16-bit value through a byte pointer. On any host
        // 0x1234 is then stored as 34 12.
        std::memcpy(&value, samples + i, 2);
        const auto bits = static_cast<std::uint16_t>(value);
        pcm.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        pcm.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
}

// Always 16-bit signed output, whatever the stream's rate and channel count.
bool Open(mpg123_handle* handle) {
    // Clearing the accepted formats first leaves the decoder only the 16-bit ones allowed below,
    // which AppendLittleEndian relies on.
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        mpg123_format_none(handle) != MPG123_OK) {
        return false;
    }
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
            return false;
        }
    }
    return mpg123_open_feed(handle) == MPG123_OK;
}

} // namespace

std::optional<Mp3Pcm> Mp3Decoder::Decode(std::span<const std::uint8_t> mp3, std::string& error) {
    static std::once_flag initialised;
    // The library is initialised before the first handle is made, and concurrent first callers
    // wait until that is done.
    std::call_once(initialised, [] { mpg123_init(); });

    int result = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &result), &mpg123_delete);
    if (!handle || !Open(handle.get())) {
        error = std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(result);
        return std::nullopt;
    }

    Mp3Pcm decoded;
    std::vector<unsigned char> out(32768);
    for (std::size_t at = 0; at < mp3.size(); at += ReadSize) {
        const std::size_t length = std::min(ReadSize, mp3.size() - at);
        std::size_t done = 0;
        result = mpg123_decode(handle.get(), mp3.data() + at, length, out.data(), out.size(), &done);
        while (true) {
            // Samples are taken before the result is examined, because a call that asks for more
            // input may still have delivered some.
            AppendLittleEndian(out.data(), done, decoded.pcm);
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(handle.get(), &rate, &channels, &encoding);
                if (decoded.channels != 0 && (decoded.channels != channels || decoded.frequency != rate)) {
                    error = "MP3 stream changes its format midway";
                    return std::nullopt;
                }
                decoded.channels = channels;
                decoded.frequency = static_cast<int>(rate);
            } else if (result != MPG123_OK) {
                break;
            }
            // A call without input goes on with what the decoder already holds.
            result = mpg123_decode(handle.get(), nullptr, 0, out.data(), out.size(), &done);
        }
        // Asking for more input is the normal end of a piece, the last one included.
        if (result != MPG123_NEED_MORE && result != MPG123_DONE) {
            error = std::string("MP3 data does not decode: ") + mpg123_strerror(handle.get());
            return std::nullopt;
        }
    }
    if (decoded.channels == 0 || decoded.pcm.empty()) {
        error = "MP3 data holds no audio frames";
        return std::nullopt;
    }
    return decoded;
}

} // namespace engine
