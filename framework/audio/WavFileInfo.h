#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Nubo::WaveAudioMaker {

// The header of a RIFF WAVE file held in memory, read at fixed places: the format chunk comes first,
// and only an "FLLR" chunk and then a "JUNK" chunk may stand before the data chunk. The identifiers
// are read but not compared.
struct WavFileInfo {
    // Fills the fields; false, with the reason in `error`, when one would be read beyond the end of
    // the buffer (the fields read until then stay filled).
    bool Analyze(std::span<const std::uint8_t> buffer, std::string& error);

    std::int32_t FileSize = 0;
    std::string RIFF;
    std::int32_t AfterSize = 0;
    std::string WAVE;
    std::string FMT;
    std::int32_t FmtChunkSize = 0;
    std::int32_t FormatId = 0;
    std::int32_t Channels = 0;
    std::int32_t Frequency = 0;
    std::int32_t DataSpeed = 0;
    std::int32_t BlockSize = 0;
    std::int32_t BitPerSample = 0;
    bool IsFLLR = false;
    bool IsJUNK = false;
    std::string DATA;
    // Bytes of sample data, the offset of the first of them, and the samples per channel.
    std::int32_t TrueWavBufSize = 0;
    std::int32_t TrueWavBufIdx = 0;
    std::int32_t TrueSamples = 0;
};

} // namespace Nubo::WaveAudioMaker
