#include "framework/audio/WaveAudioClipMaker.h"

#include "engine/core/Debug.h"
#include "framework/audio/WavFileInfo.h"

namespace Nubo::WaveAudioMaker {

std::shared_ptr<engine::AudioClip> WaveAudioClipMaker::Create(const std::string& name,
                                                              std::span<const std::uint8_t> bytes) {
    WavFileInfo info;
    std::string error;
    if (!info.Analyze(bytes, error)) {
        engine::Debug::LogError("WAV clip " + name + ": " + error);
        return nullptr;
    }
    return Create(name, bytes, info.TrueWavBufIdx, info.BitPerSample, info.TrueSamples, info.Channels,
                  info.Frequency, false, false);
}

std::shared_ptr<engine::AudioClip> WaveAudioClipMaker::Create(const std::string& name,
                                                              std::span<const std::uint8_t> bytes,
                                                              std::int32_t dataOffset, std::int32_t bitsPerSample,
                                                              std::int32_t samplesPerChannel, std::int32_t channels,
                                                              std::int32_t frequency, bool is3D, bool stream) {
    const std::optional<std::vector<float>> samples =
        CreateRangedRawData(bytes, dataOffset, samplesPerChannel, channels, bitsPerSample);
    if (!samples) {
        return nullptr;
    }
    return Create(name, *samples, samplesPerChannel, channels, frequency, is3D, stream);
}

std::shared_ptr<engine::AudioClip> WaveAudioClipMaker::Create(const std::string& name, std::span<const float> samples,
                                                              std::int32_t samplesPerChannel, std::int32_t channels,
                                                              std::int32_t frequency, bool is3D, bool stream) {
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Create(name, samplesPerChannel, channels, frequency, is3D, stream);
    return clip && clip->SetData(samples) ? clip : nullptr;
}

std::optional<std::vector<float>> WaveAudioClipMaker::CreateRangedRawData(std::span<const std::uint8_t> bytes,
                                                                          std::int32_t dataOffset,
                                                                          std::int32_t samplesPerChannel,
                                                                          std::int32_t channels,
                                                                          std::int32_t bitsPerSample) {
    const std::int64_t count = static_cast<std::int64_t>(samplesPerChannel) * channels;
    const std::int64_t step = bitsPerSample / 8;
    // Checked for every depth before anything is allocated: a header may claim any length.
    if (samplesPerChannel < 0 || channels < 0 || step < 0 || dataOffset < 0 ||
        dataOffset + count * step > static_cast<std::int64_t>(bytes.size())) {
        engine::Debug::LogError("WAV samples: " + std::to_string(count) + " samples of " +
                                std::to_string(bitsPerSample) + " bits from offset " + std::to_string(dataOffset) +
                                " run past the end of the " + std::to_string(bytes.size()) + "-byte file");
        return std::nullopt;
    }
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = engine::PcmSampleToFloat(bytes.data() + dataOffset + i * step, bitsPerSample);
    }
    return samples;
}

} // namespace Nubo::WaveAudioMaker
