/*
 * Checks the way from the bytes of a WAV file to an audio clip. The files are built in memory from
 * chunks; WavFileInfo reads the header and finds where the samples lie, and WaveAudioClipMaker
 * turns that range into floats from -1 up to just under 1. Input that cannot be used is expected
 * to give an empty result and a line in the engine's error log, except in the conversion of a
 * single sample, which throws. Tests that count such lines keep a LogErrors object alive around
 * the calls.
 */
#include "framework/audio/WaveAudioClipMaker.h"

#include "engine/core/Debug.h"
#include "framework/audio/WavFileInfo.h"
#include "tests/support/WavBytes.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Nubo::WaveAudioMaker {
namespace {

using testing_support::Bytes;
using testing_support::Chunk;
using testing_support::FormatBody;
using testing_support::PutLittleEndian;
using testing_support::Wave;

// Lines of other levels are dropped while this object lives, because nothing is passed on to the
// sink it replaces. The installed callback holds the object's address, so the object has to stay
// where it was built, and nested ones must end in reverse order to bring back the right sink.
class LogErrors {
  public:
    LogErrors() {
        previous_ = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) {
                // The line arrives as a view, so its text is copied to stay readable after the
                // call.
                errors.emplace_back(line);
            }
        });
    }
    ~LogErrors() { engine::Debug::SetSink(previous_); }
    std::vector<std::string> errors;

  private:
    engine::Debug::Sink previous_;
};

Bytes Format(int channels, int bits, Bytes extra = {}) {
    Bytes body = FormatBody(1, channels, 8000, bits);
    // Extra bytes count as part of the chunk's body and push back what follows: two of them move
    // the samples from byte 44 to byte 46.
    body.insert(body.end(), extra.begin(), extra.end());
    return Chunk("fmt ", body);
}

std::vector<float> Data(const engine::AudioClip& clip) {
    return {clip.data().begin(), clip.data().end()};
}

TEST(WavFileInfo, ReadsTheFixedFieldsOfACanonicalHeader) {
    // The RIFF header takes 12 bytes, the format chunk 8 + 16 and the data chunk's header 8, so
    // the samples start at 44, and 8 bytes of them make a file of 52.
    const Bytes file = Wave({Format(1, 16), Chunk("data", Bytes(8, 0))});
    WavFileInfo info;
    std::string error;
    ASSERT_TRUE(info.Analyze(file, error)) << error;
    EXPECT_EQ(info.FileSize, 52);
    EXPECT_EQ(info.RIFF, "RIFF");
    // This size leaves out the RIFF tag and the size field itself: 52 - 8.
    EXPECT_EQ(info.AfterSize, 44);
    EXPECT_EQ(info.WAVE, "WAVE");
    EXPECT_EQ(info.FMT, "fmt ");
    EXPECT_EQ(info.FmtChunkSize, 16);
    EXPECT_EQ(info.FormatId, 1);
    EXPECT_EQ(info.Channels, 1);
    EXPECT_EQ(info.Frequency, 8000);
    // 8000 samples a second at 2 bytes each.
    EXPECT_EQ(info.DataSpeed, 16000);
    EXPECT_EQ(info.BlockSize, 2);
    EXPECT_EQ(info.BitPerSample, 16);
    EXPECT_EQ(info.DATA, "data");
    EXPECT_EQ(info.TrueWavBufSize, 8);
    EXPECT_EQ(info.TrueWavBufIdx, 44);
    EXPECT_EQ(info.TrueSamples, 4);
}

TEST(WavFileInfo, FindsTheDataPastFllrAndJunkChunks) {
    struct Case {
        const char* what;
        Bytes file;
        std::int32_t index, samples;
        bool fllr, junk;
    };
    const Bytes fllr = Chunk("FLLR", Bytes(4028, 0));
    const Bytes junk = Chunk("JUNK", Bytes(10, 0));
    const Bytes data = Chunk("data", Bytes(12, 0));
    // The sample count is the 12 data bytes divided by channels times whole bytes per sample, so
    // 16-bit stereo gives 12 / 4 = 3. With no channels, or with under 8 bits, that divisor is 0;
    // the header must still be accepted, with 0 samples. JUNK adds 8 + 10 = 18 bytes before the
    // data.
    const std::vector<Case> cases = {
        {"8-bit stereo", Wave({Format(2, 8), data}), 44, 6, false, false},
        {"16-bit stereo", Wave({Format(2, 16), data}), 44, 3, false, false},
        {"24-bit mono", Wave({Format(1, 24), data}), 44, 4, false, false},
        {"format with extension bytes", Wave({Format(1, 16, {0, 0}), data}), 46, 6, false, false},
        {"FLLR", Wave({Format(1, 16), fllr, data}), 16 + 28 + 4028 + 8, 6, true, false},
        {"JUNK", Wave({Format(1, 16), junk, data}), 44 + 18, 6, false, true},
        {"FLLR then JUNK", Wave({Format(1, 16), fllr, junk, data}), 4080 + 18, 6, true, true},
        {"no channels", Wave({Format(0, 16), data}), 44, 0, false, false},
        {"under 8 bits", Wave({Format(1, 4), data}), 44, 0, false, false},
    };
    for (const Case& c : cases) {
        WavFileInfo info;
        std::string error;
        ASSERT_TRUE(info.Analyze(c.file, error)) << c.what << ": " << error;
        EXPECT_EQ(info.TrueWavBufIdx, c.index) << c.what;
        EXPECT_EQ(info.TrueSamples, c.samples) << c.what;
        EXPECT_EQ(info.IsFLLR, c.fllr) << c.what;
        EXPECT_EQ(info.IsJUNK, c.junk) << c.what;
        EXPECT_EQ(info.DATA, "data") << c.what;
    }
}

TEST(WavFileInfo, ReportsFieldsBeyondTheEndOfTruncatedOrBadHeaders) {
    const Bytes canonical = Wave({Format(1, 16), Chunk("data", Bytes(8, 0))});
    Bytes negativeFormat = canonical;
    negativeFormat[16] = 0x9C; // a format chunk size of -100
    negativeFormat[17] = negativeFormat[18] = negativeFormat[19] = 0xFF;
    Bytes hugeFllr = Wave({Format(1, 16), Chunk("FLLR", {}), Chunk("data", Bytes(8, 0))});
    // The FLLR size lies in bytes 40 to 43, low byte first, so index 43 is its highest byte.
    hugeFllr[16 + 28 - 4 + 3] = 0x7F; // FLLR size 0x7F000000
    struct Case {
        const char* what;
        Bytes file;
    };
    // A cut at 30 splits the field in bytes 28 to 31, one at 36 leaves no chunk after the format,
    // and one at 42 keeps two of the four size bytes. The last two cases are complete files whose
    // sizes lead out of the bytes.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut inside the fixed fields", Bytes(canonical.begin(), canonical.begin() + 30)},
        {"cut after the format chunk", Bytes(canonical.begin(), canonical.begin() + 36)},
        {"cut inside the data chunk's size", Bytes(canonical.begin(), canonical.begin() + 42)},
        {"negative format chunk size", negativeFormat},
        {"FLLR size past the end", hugeFllr},
    };
    for (const Case& c : cases) {
        WavFileInfo info;
        std::string error;
        EXPECT_FALSE(info.Analyze(c.file, error)) << c.what;
        EXPECT_NE(error.find("beyond the end"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WaveAudioClipMaker, MakesClipsFromEightAndSixteenBitSamples) {
    Bytes pcm16;
    // Read as signed and divided by 32768, 0x8000 becomes -1, 0x4000 is 16384 and becomes 0.5, and
    // 0xC000 is -16384 and becomes -0.5.
    for (const std::uint32_t value : {0x0000u, 0x8000u, 0x4000u, 0xC000u}) {
        PutLittleEndian(pcm16, value, 2);
    }
    auto clip = WaveAudioClipMaker::Create("mono", Wave({Format(1, 16), Chunk("data", pcm16)}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "mono");
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_FALSE(clip->is3D());
    EXPECT_FALSE(clip->stream());
    EXPECT_EQ(Data(*clip), (std::vector<float>{0.0f, -1.0f, 0.5f, -0.5f}));

    // Interleaved as in the file, past an FLLR chunk.
    clip = WaveAudioClipMaker::Create(
        "stereo", Wave({Format(2, 8), Chunk("FLLR", Bytes(6, 9)), Chunk("data", {128, 0, 255, 64})}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->channels(), 2);
    // 8-bit samples are unsigned around 128: 255 gives (255 - 128) / 128 and 64 gives -64 / 128.
    EXPECT_EQ(Data(*clip), (std::vector<float>{0.0f, -1.0f, 127.0f / 128, -0.5f}));

    // Other depths are silence, three bytes a sample at 24 bits.
    clip = WaveAudioClipMaker::Create("deep", Wave({Format(1, 24), Chunk("data", Bytes(6, 0x7F))}));
    ASSERT_TRUE(clip);
    // The data bytes are 0x7F, so these zeros cannot be the file's own content.
    EXPECT_EQ(Data(*clip), (std::vector<float>{0.0f, 0.0f}));
}

TEST(WaveAudioClipMaker, BadFilesMakeNoClipAndSayWhy) {
    Bytes short16 = Wave({Format(1, 16), Chunk("data", Bytes(8, 0))});
    short16.resize(short16.size() - 1); // the last sample is cut
    struct Case {
        const char* what;
        Bytes file;
        const char* says;
    };
    // A file without channels passes the header analysis with 0 samples, so its refusal has to
    // come from Create.
    const std::vector<Case> cases = {
        {"truncated header", Bytes(20, 0), "WAV clip bad: WAV header field"},
        {"truncated samples", short16, "run past the end of the 51-byte file"},
        {"no channels", Wave({Format(0, 16), Chunk("data", Bytes(8, 0))}), "0 channels"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case ties the single expected error to that file.
        LogErrors log;
        EXPECT_FALSE(WaveAudioClipMaker::Create("bad", c.file)) << c.what;
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        EXPECT_NE(log.errors[0].find(c.says), std::string::npos) << c.what << ": " << log.errors[0];
    }
}

TEST(WaveAudioClipMaker, RangedRawDataStaysInsideTheBytes) {
    const Bytes bytes = {9, 0, 0x40, 0, 0xC0};
    // Starting at index 1 skips the 9, and the pairs read as 0x4000 and 0xC000.
    EXPECT_EQ(WaveAudioClipMaker::CreateRangedRawData(bytes, 1, 2, 1, 16), (std::vector<float>{0.5f, -0.5f}));
    // A start right at the end is valid when no samples are asked for, and gives an empty list,
    // not a failure.
    EXPECT_EQ(WaveAudioClipMaker::CreateRangedRawData(bytes, 5, 0, 1, 16), std::vector<float>{});
    LogErrors log;
    // Two 16-bit samples from index 2 would need 6 bytes, one more than there are.
    EXPECT_FALSE(WaveAudioClipMaker::CreateRangedRawData(bytes, 2, 2, 1, 16));
    EXPECT_FALSE(WaveAudioClipMaker::CreateRangedRawData(bytes, -1, 1, 1, 8));
    EXPECT_FALSE(WaveAudioClipMaker::CreateRangedRawData(bytes, 0, -1, 1, 8));
    // The length is 2^30 * 4 * 3 = 3 * 2^32 bytes, which wraps to exactly 0 in 32 bits and would
    // then look as if it fitted.
    EXPECT_FALSE(WaveAudioClipMaker::CreateRangedRawData(bytes, 0, 1 << 30, 4, 24))
        << "no allocation for a false length";
    EXPECT_EQ(log.errors.size(), 4u);
}

TEST(WaveAudioClipMaker, OneSampleConvertsByItsDepth) {
    const struct {
        Bytes bytes;
        std::int32_t bits;
        float value;
    } cases[] = {
        {{128}, WaveAudioClipMaker::BIT_8, 0.0f},
        {{0}, WaveAudioClipMaker::BIT_8, -1.0f},
        {{255}, WaveAudioClipMaker::BIT_8, 127 * WaveAudioClipMaker::RANGE_VALUE_BIT_8},
        {{0x00, 0x80}, WaveAudioClipMaker::BIT_16, -1.0f},
        {{0xFF, 0x7F}, WaveAudioClipMaker::BIT_16, 32767 * WaveAudioClipMaker::RANGE_VALUE_BIT_16},
        {{1, 2, 3}, 24, 0.0f},
    };
    for (const auto& c : cases) {
        // The leading 7 makes the conversion start at index 1, so a conversion that ignored its
        // index would fail.
        Bytes padded = {7};
        padded.insert(padded.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(WaveAudioClipMaker::convertByteToFloatData(padded, 1, c.bits), c.value) << c.bits;
    }
    const Bytes two = {0, 0x40};
    // Index 1 exists, but the second byte of a 16-bit sample there does not.
    EXPECT_THROW(WaveAudioClipMaker::convertByteToFloatData(two, 1, 16), std::out_of_range);
    EXPECT_THROW(WaveAudioClipMaker::convertByteToFloatData(two, -1, 8), std::out_of_range);
}

TEST(WaveAudioClipMaker, FloatSamplesFillTheClipFromSampleZero) {
    const std::vector<float> samples = {0.25f, -0.25f};
    auto clip = WaveAudioClipMaker::Create("floats", samples, 2, 2, 22050, true, true);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->is3D());
    EXPECT_TRUE(clip->stream());
    // Two samples on two channels make room for four floats; the two that were not supplied stay
    // 0.
    EXPECT_EQ(Data(*clip), (std::vector<float>{0.25f, -0.25f, 0.0f, 0.0f}));

    LogErrors log;
    // One sample on one channel has room for one float, so two are refused, not cut short.
    EXPECT_FALSE(WaveAudioClipMaker::Create("over", samples, 1, 1, 22050, false, false));
    EXPECT_EQ(log.errors.size(), 1u);
}

} // namespace
} // namespace Nubo::WaveAudioMaker
