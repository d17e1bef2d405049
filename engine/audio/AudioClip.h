#pragma once

#include "engine/net/HttpClient.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One little-endian PCM sample as a float: 16 bits signed / 32768, 8 bits unsigned around 128 / 128;
// any other depth gives 0. `sample` must hold bitsPerSample / 8 bytes.
float PcmSampleToFloat(const std::uint8_t* sample, int bitsPerSample);

// Sample data of a sound: interleaved floats, `samples` frames of `channels` each.
class AudioClip {
  public:
    // Silence of that shape; none, with the reason logged, for a negative length, fewer than one
    // channel or a frequency below 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool is3D, bool stream);

    // The sound of a finished download: PCM WAV of 8 or 16 bits, or MP3. A failed download or bytes
    // of another kind give none, with the reason logged.
    static std::shared_ptr<AudioClip> FromDownload(const net::HttpResponse& download, std::string name,
                                                   bool is3D, bool stream);
    // The sound of a file's bytes: PCM WAV of 8 or 16 bits, or MP3. Bytes of another kind give none,
    // with the reason logged.
    static std::shared_ptr<AudioClip> FromFile(std::span<const std::uint8_t> bytes, std::string name,
                                               bool is3D, bool stream);

    std::string name;

    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    bool is3D() const { return is3D_; }
    bool stream() const { return stream_; }

    // samples × channels floats, interleaved.
    std::span<const float> data() const { return data_; }
    // Overwrites from sample 0; more floats than the clip holds are refused with an error.
    bool SetData(std::span<const float> data);
    // Frees the samples: the clip is left 0 samples long.
    void UnloadAudioData();

  private:
    AudioClip() = default;

    int samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    bool is3D_ = false;
    bool stream_ = false;
    std::vector<float> data_;
};

} // namespace engine
