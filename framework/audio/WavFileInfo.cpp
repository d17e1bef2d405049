/*
 * Reads the header of a WAV file held in memory and works out where its samples start and how many
 * there are. Analyze reads the leading fields at fixed offsets, then steps over optional filler
 * chunks to the data chunk. HeaderReader checks each read against the buffer and writes the error
 * text; after a failure, the fields already read keep their new values.
 */
#include "framework/audio/WavFileInfo.h"

#include <limits>

namespace Nubo::WaveAudioMaker {
namespace {

// Little-endian fields at offsets taken from the file itself, so every read is bounds-checked.
class HeaderReader {
  public:
    HeaderReader(std::span<const std::uint8_t> buffer, std::string& error) : buffer_(buffer), error_(error) {}

    bool Text(std::int64_t at, std::string& out) {
        if (!Fits(at, 4)) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(buffer_.data() + at), 4);
        return true;
    }
    bool Int32(std::int64_t at, std::int32_t& out) {
        if (!Fits(at, 4)) {
            return false;
        }
        const auto* b = buffer_.data() + at;
        // The top byte is shifted as unsigned, since it may reach the sign bit. The bytes 44 AC 00
        // 00 give 44100.
        out =
            static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool Int16(std::int64_t at, std::int32_t& out) {
        if (!Fits(at, 2)) {
            return false;
        }
        const auto* b = buffer_.data() + at;
        // The cast extends the sign: FF FF gives -1.
        out = static_cast<std::int16_t>(b[0] | b[1] << 8);
        return true;
    }

    // An "FLLR" or "JUNK" chunk at `at` is skipped: `at` moves past it.
    bool Skip(std::int64_t& at, const char* id, bool& found) {
        std::string text;
        std::int32_t size = 0;
        if (!Text(at, text)) {
            return false;
        }
        // Another id is no error: `at` stays put and the result is true. False means a field could
        // not be read.
        found = text == id;
        if (found) {
            if (!Int32(at + 4, size)) {
                return false;
            }
            // The 8 bytes are the id and the size field, which the stored size leaves out.
            at += 8 + static_cast<std::int64_t>(size);
        }
        return true;
    }

  private:
    bool Fits(std::int64_t at, std::int64_t length) {
        if (at >= 0 && at + length <= static_cast<std::int64_t>(buffer_.size())) {
            return true;
        }
        error_ = "WAV header field at offset " + std::to_string(at) + " lies beyond the end of the " +
                 std::to_string(buffer_.size()) + "-byte file";
        return false;
    }

    std::span<const std::uint8_t> buffer_;
    // Refers to the caller's string, which must outlive the reader.
    std::string& error_;
};

} // namespace

bool WavFileInfo::Analyze(std::span<const std::uint8_t> buffer, std::string& error) {
    // Keeps the file size and offsets inside the buffer within 32 bits.
    if (buffer.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        error = "WAV file is too large";
        return false;
    }
    FileSize = static_cast<std::int32_t>(buffer.size());
    HeaderReader read(buffer, error);
    if (!read.Text(0, RIFF) || !read.Int32(4, AfterSize) || !read.Text(8, WAVE) || !read.Text(12, FMT) ||
        !read.Int32(16, FmtChunkSize) || !read.Int16(20, FormatId) || !read.Int16(22, Channels) ||
        !read.Int32(24, Frequency) || !read.Int32(28, DataSpeed) || !read.Int16(32, BlockSize) ||
        !read.Int16(34, BitPerSample)) {
        return false;
    }
    // The format chunk's content starts at 20, so a size of 16 puts the next chunk at 36.
    std::int64_t at = static_cast<std::int64_t>(FmtChunkSize) + 20;
    // One FLLR chunk and then one JUNK chunk may precede the data. With neither, the samples start
    // at 44.
    if (!read.Skip(at, "FLLR", IsFLLR) || !read.Skip(at, "JUNK", IsJUNK) || !read.Text(at, DATA) ||
        !read.Int32(at + 4, TrueWavBufSize)) {
        return false;
    }
    TrueWavBufIdx = static_cast<std::int32_t>(at + 8); // within the buffer, so it fits
    const std::int64_t bytesPerSample = BitPerSample / 8;
    // For 176400 bytes of 16-bit stereo, 88200 values over 2 channels make 44100 samples. Fewer
    // than 8 bits or no channels gives 0 instead of a division by zero.
    const std::int64_t perChannel = bytesPerSample == 0 ? 0 : TrueWavBufSize / bytesPerSample;
    TrueSamples = static_cast<std::int32_t>(Channels == 0 ? 0 : perChannel / Channels);
    return true;
}

} // namespace Nubo::WaveAudioMaker
