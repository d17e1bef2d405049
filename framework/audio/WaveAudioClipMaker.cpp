/*
 * Turns the PCM bytes of a WAV file into an engine audio clip in three stages, one Create overload
 * handing on to the next. The first takes position and format from the header, the second has
 * CreateRangedRawData turn the bytes into floats, and the third fills the clip. A stage that
 * yields nothing ends the chain with a null pointer.
 */
#include "framework/audio/WaveAudioClipMaker.h"

#include "engine/core/Debug.h"
#include "framework/audio/WavFileInfo.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Nubo::WaveAudioMaker {

std::shared_ptr<engine::AudioClip> WaveAudioClipMaker::Create(const std::string& name,
                                                              std::span<const std::uint8_t> bytes) {
    WavFileInfo info;
    std::string error;
    if (!info.Analyze(bytes, error)) {
        engine::Debug::LogError("WAV clip " + name + ": " + error);
        return nullptr;
    }
    // The whole file is passed on, not just its sample data, because TrueWavBufIdx counts from the
    // start of the file.
    return Create(name, bytes, info.TrueWavBufIdx, info.BitPerSample, info.TrueSamples, info.Channels,
                  info.Frequency, false, false);
}

std::shared_ptr<engine::AudioClip>
WaveAudioClipMaker::Create(const std::string& name, std::span<const std::uint8_t> bytes,
                           std::int32_t dataOffset, std::int32_t bitsPerSample,
                           std::int32_t samplesPerChannel, std::int32_t channels, std::int32_t frequency,
                           bool is3D, bool stream) {
    const std::optional<std::vector<float>> samples =
        CreateRangedRawData(bytes, dataOffset, samplesPerChannel, channels, bitsPerSample);
    if (!samples) {
        return nullptr;
    }
    return Create(name, *samples, samplesPerChannel, channels, frequency, is3D, stream);
}

std::shared_ptr<engine::AudioClip> WaveAudioClipMaker::Create(const std::string& name,
                                                              std::span<const float> samples,
                                                              std::int32_t samplesPerChannel,
                                                              std::int32_t channels, std::int32_t frequency,
                                                              bool is3D, bool stream) {
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Create(name, samplesPerChannel, channels, frequency, is3D, stream);
    // A clip that refuses the samples is dropped, so the caller gets either a filled clip or null.
    return clip && clip->SetData(samples) ? clip : nullptr;
}

std::optional<std::vector<float>> WaveAudioClipMaker::CreateRangedRawData(std::span<const std::uint8_t> bytes,
                                                                          std::int32_t dataOffset,
                                                                          std::int32_t samplesPerChannel,
                                                                          std::int32_t channels,
                                                                          std::int32_t bitsPerSample) {
    // The product of two 32-bit factors fits in 64 bits, so count can't overflow before it is
    // checked.
    const std::int64_t count = static_cast<std::int64_t>(samplesPerChannel) * channels;
    const std::int64_t step = bitsPerSample / 8;
    // Checked for every depth before anything is allocated: a header may claim any length.
    // Samples are addressed by 32-bit offsets; the limit is applied before multiplying.
    const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()),
                                                    std::numeric_limits<std::int32_t>::max());
    // The signs are tested one by one because two negative factors would give a positive count.
    // Dividing the room left avoids a product that could overflow, and step > 0 rules out a zero
    // divisor. For example, 100 stereo samples of 16 bits from offset 44 make count 200 and step
    // 2: a 444-byte file has room for 400 / 2 = 200 and passes, a 443-byte one for 199 and is
    // refused.
    if (samplesPerChannel < 0 || channels < 0 || step < 0 || dataOffset < 0 || dataOffset > end ||
        (step > 0 && count > (end - dataOffset) / step)) {
        engine::Debug::LogError("WAV samples: " + std::to_string(count) + " samples of " +
                                std::to_string(bitsPerSample) + " bits from offset " +
                                std::to_string(dataOffset) + " run past the end of the " +
                                std::to_string(bytes.size()) + "-byte file");
        return std::nullopt;
    }
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // The cast loses nothing: the check above keeps the offset within end, which is at most
        // the largest 32-bit value.
        samples[static_cast<std::size_t>(i)] =
            convertByteToFloatData(bytes, static_cast<std::int32_t>(dataOffset + i * step), bitsPerSample);
    }
    return samples;
}

float WaveAudioClipMaker::convertByteToFloatData(std::span<const std::uint8_t> bytes, std::int32_t offset,
                                                 std::int32_t bitsPerSample) {
    const std::int64_t width = bitsPerSample / 8;
    // The sum is 64-bit because width is, so an offset near the 32-bit limit can't wrap round and
    // pass the test.
    if (offset < 0 || width < 0 || offset + width > static_cast<std::int64_t>(bytes.size()))
        throw std::out_of_range("WAV sample at offset " + std::to_string(offset) +
                                " lies beyond the end of the " + std::to_string(bytes.size()) + "-byte file");
    return engine::PcmSampleToFloat(bytes.data() + offset, bitsPerSample);
}

} // namespace Nubo::WaveAudioMaker
