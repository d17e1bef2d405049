/*
 * Turns WAV or MP3 bytes into clips of interleaved float samples. A download is checked for
 * failure and then handled as file bytes, which are decoded as WAV when they carry its signature
 * and as MP3 otherwise. Both decoders pass little-endian PCM through one conversion to floats; the
 * clip is then created silent at its final size and filled through SetData. A decoder hands back
 * its reason for failing as a string, and FromFile logs it under the clip's name.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Mp3Decoder.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Checks no bounds: the caller must make sure that four bytes exist from `at`. The top byte is
// cast before its shift because a value of 0x80 or more moved up 24 bits would not fit an int.
std::uint32_t Read32(Bytes bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Read16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
bool HasId(Bytes bytes, std::size_t at, std::string_view id) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}
// A match at offset 8 proves that at least 12 bytes are present, which is where DecodeWave starts
// its walk.
bool IsWave(Bytes bytes) {
    return HasId(bytes, 0, "RIFF") && HasId(bytes, 8, "WAVE");
}

struct Sound {
    int channels = 0;
    int frequency = 0;
    std::vector<float> data;
};

Sound Converted(Bytes pcm, int bitsPerSample, int channels, int frequency) {
    const std::size_t step = static_cast<std::size_t>(bitsPerSample / 8);
    Sound sound{channels, frequency, {}};
    sound.data.reserve(pcm.size() / step);
    // A trailing piece shorter than one sample is dropped: 5 bytes of 16-bit audio give 2 floats.
    for (std::size_t at = 0; at + step <= pcm.size(); at += step) {
        sound.data.push_back(PcmSampleToFloat(pcm.data() + at, bitsPerSample));
    }
    return sound;
}

// Walks the chunks for "fmt " and "data", wherever they stand.
std::optional<Sound> DecodeWave(Bytes bytes, std::string& error) {
    std::optional<Bytes> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = Read32(bytes, at + 4);
        // The loop condition keeps at + 8 within the data, so this subtraction cannot wrap below
        // zero.
        if (size > bytes.size() - at - 8) {
            error = "WAV chunk runs past the end of the data";
            return std::nullopt;
        }
        const Bytes body = bytes.subspan(at + 8, size);
        if (HasId(bytes, at, "fmt ")) {
            format = body;
        } else if (HasId(bytes, at, "data")) {
            // The format has to precede the data, since samples are converted as soon as their
            // chunk is met. Sixteen bytes reach just past the bit depth read at offset 14.
            if (!format || format->size() < 16) {
                error = "WAV data comes without a format";
                return std::nullopt;
            }
            const int formatId = Read16(*format, 0);
            const int channels = Read16(*format, 2);
            const std::uint32_t frequency = Read32(*format, 4);
            const int bits = Read16(*format, 14);
            // Format 1 is integer PCM. The upper limit on the frequency lets the later cast to int
            // keep its value.
            if (formatId != 1 || (bits != 8 && bits != 16) || channels < 1 || frequency < 1 ||
                frequency > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
                error = "WAV format is not 8- or 16-bit PCM";
                return std::nullopt;
            }
            return Converted(body, bits, channels, static_cast<int>(frequency));
        }
        // For example, a 5-byte body whose header starts at 12 ends at 25, so the next chunk is
        // looked for at 26.
        at += 8 + size + (size & 1); // chunks are padded to an even size
    }
    error = "WAV holds no data chunk";
    return std::nullopt;
}

std::optional<Sound> DecodeMp3(Bytes bytes, std::string& error) {
    const std::optional<Mp3Pcm> decoded = Mp3Decoder::Decode(bytes, error);
    if (!decoded) {
        return std::nullopt;
    }
    return Converted(decoded->pcm, 16, decoded->channels, decoded->frequency);
}

} // namespace

float PcmSampleToFloat(const std::uint8_t* sample, int bitsPerSample) {
    switch (bitsPerSample) {
    case 16:
        // The cast restores the sign: bytes 00 C0 make 0xC000, which is -16384 and gives -0.5.
        return static_cast<std::int16_t>(sample[0] | sample[1] << 8) / 32768.0f;
    case 8:
        // Silence is 128; 0 gives -1 and 255 gives 127 / 128, just below 1.
        return (sample[0] - 128) / 128.0f;
    default:
        return 0.0f;
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool is3D, bool stream) {
    if (lengthSamples < 0 || channels < 1 || frequency < 1) {
        Debug::LogError("AudioClip " + name + ": length " + std::to_string(lengthSamples) + ", " +
                        std::to_string(channels) + " channels and frequency " + std::to_string(frequency) +
                        " make no clip");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->is3D_ = is3D;
    clip->stream_ = stream;
    clip->data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromDownload(const net::HttpResponse& download, std::string name,
                                                   bool is3D, bool stream) {
    if (const std::string error = download.Failure(); !error.empty()) {
        Debug::LogError("AudioClip " + name + ": " + error);
        return nullptr;
    }
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(download.body.data()), download.body.size());
    return FromFile(bytes, std::move(name), is3D, stream);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(Bytes bytes, std::string name, bool is3D, bool stream) {
    std::string error;
    const std::optional<Sound> sound = IsWave(bytes) ? DecodeWave(bytes, error) : DecodeMp3(bytes, error);
    if (!sound) {
        Debug::LogError("AudioClip " + name + ": " + error);
        return nullptr;
    }
    // Integer division leaves out an incomplete last frame: 7 floats in stereo make 3 frames, and
    // the copy below takes only the first 6.
    const auto frames = sound->data.size() / static_cast<std::size_t>(sound->channels);
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Debug::LogError("AudioClip " + name + ": the sound is too long");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip =
        Create(std::move(name), static_cast<int>(frames), sound->channels, sound->frequency, is3D, stream);
    if (clip) {
        clip->SetData(std::span<const float>(sound->data).first(clip->data_.size()));
    }
    return clip;
}

bool AudioClip::SetData(std::span<const float> data) {
    // A shorter span is accepted and leaves the remainder of the clip as it was.
    if (data.size() > data_.size()) {
        Debug::LogError("AudioClip " + name + ": " + std::to_string(data.size()) + " samples do not fit in " +
                        std::to_string(data_.size()));
        return false;
    }
    std::copy(data.begin(), data.end(), data_.begin());
    return true;
}

void AudioClip::UnloadAudioData() {
    // The length and the samples are reset together to stay in step; channels and frequency keep
    // their values.
    samples_ = 0;
    data_ = {};
}

} // namespace engine
