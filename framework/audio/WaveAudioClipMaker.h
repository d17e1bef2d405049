#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Nubo::WaveAudioMaker {

// Audio clips from the 8- or 16-bit PCM samples of a WAV file; other depths give silence. Every
// failure gives none and writes its reason to the engine log.
class WaveAudioClipMaker {
  public:
    // The scales of engine::PcmSampleToFloat, which does the conversion.
    static constexpr float RANGE_VALUE_BIT_8 = 1.0f / 128;
    static constexpr float RANGE_VALUE_BIT_16 = 1.0f / 32768;
    static constexpr std::int32_t BIT_8 = 8;
    static constexpr std::int32_t BIT_16 = 16;

    // Reads the header with WavFileInfo; the clip is neither 3D nor streamed.
    static std::shared_ptr<engine::AudioClip> Create(const std::string& name,
                                                     std::span<const std::uint8_t> bytes);
    static std::shared_ptr<engine::AudioClip> Create(const std::string& name,
                                                     std::span<const std::uint8_t> bytes,
                                                     std::int32_t dataOffset, std::int32_t bitsPerSample,
                                                     std::int32_t samplesPerChannel, std::int32_t channels,
                                                     std::int32_t frequency, bool is3D, bool stream);
    // The floats are set from sample 0; more than the clip holds make no clip.
    static std::shared_ptr<engine::AudioClip> Create(const std::string& name, std::span<const float> samples,
                                                     std::int32_t samplesPerChannel, std::int32_t channels,
                                                     std::int32_t frequency, bool is3D, bool stream);

    // samplesPerChannel × channels floats, interleaved as in the file; none when the samples would run
    // past the end of the bytes.
    static std::optional<std::vector<float>>
    CreateRangedRawData(std::span<const std::uint8_t> bytes, std::int32_t dataOffset,
                        std::int32_t samplesPerChannel, std::int32_t channels, std::int32_t bitsPerSample);
    // The sample at offset; 0 for a depth other than 8 or 16 bits. Raises std::out_of_range when the
    // sample would be read beyond the end of the bytes.
    static float convertByteToFloatData(std::span<const std::uint8_t> bytes, std::int32_t offset,
                                        std::int32_t bitsPerSample);
};

} // namespace Nubo::WaveAudioMaker
