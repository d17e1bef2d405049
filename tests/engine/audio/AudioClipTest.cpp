/*
 * Checks how sound data becomes float samples, from single PCM values up to whole downloaded
 * files. Byte arrays built in memory, or read from a small MP3 fixture, are wrapped as HTTP
 * responses and turned into clips, whose shape and samples are then compared with hand-worked
 * values. The MP3 decoder is also tested directly, and its PCM output serves as the reference for
 * the clip made from the same bytes. Refusals must give no clip and log exactly one error, so log
 * captures are scoped to the single call under test.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Mp3Decoder.h"
#include "engine/core/Debug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WavBytes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::Bytes;
using testing_support::Chunk;
using testing_support::FormatBody;
using testing_support::Wave;

using LogErrors = test::LogCapture;

// The path is built from this source file's own location, so the fixture is found whatever the
// working directory. If the file cannot be opened the result is empty, which the decoding test
// asserts against first.
Bytes Tone() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "tone.mp3";
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A successful response: status 200, the bytes as body and no error text.
net::HttpResponse Download(const Bytes& bytes) {
    net::HttpResponse response;
    response.status = 200;
    response.body.assign(bytes.begin(), bytes.end());
    return response;
}

// Eight-bit samples are unsigned around 128, so 0 gives (0 - 128) / 128 = -1. Sixteen-bit ones are
// signed and little-endian: 0x00, 0x80 is -32768, and divided by 32768 that is -1 as well.
// Positive peaks stay just below 1.
TEST(PcmSampleToFloat, ConvertsEightAndSixteenBitsAndSilencesOtherDepths) {
    struct Case {
        Bytes sample;
        int bits;
        float expected;
    };
    const std::vector<Case> cases = {
        {{128}, 8, 0.0f},
        {{0}, 8, -1.0f},
        {{255}, 8, 127.0f / 128},
        {{0x00, 0x80}, 16, -1.0f},
        {{0xFF, 0x7F}, 16, 32767.0f / 32768},
        {{0x01, 0x00}, 16, 1.0f / 32768},
        {{1, 2, 3}, 24, 0.0f},
    };
    for (const Case& c : cases) {
        // Exact comparison is sound here because the divisors are powers of two, which a float
        // represents without rounding.
        EXPECT_EQ(PcmSampleToFloat(c.sample.data(), c.bits), c.expected)
            << c.bits << " bits, first byte " << int(c.sample[0]);
    }
}

TEST(AudioClip, IsSilenceOfItsShapeAndTakesDataFromSampleZero) {
    auto clip = AudioClip::Create("beep", 3, 2, 8000, true, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_TRUE(clip->is3D());
    EXPECT_FALSE(clip->stream());
    // Length counts samples per channel, so 3 samples on 2 channels make 6 interleaved floats.
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()), std::vector<float>(6, 0.0f));

    const std::vector<float> some = {0.5f, -0.5f};
    EXPECT_TRUE(clip->SetData(some));
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()),
              (std::vector<float>{0.5f, -0.5f, 0, 0, 0, 0}));

    LogErrors log;
    // Seven values exceed the six the clip holds, and the write is refused whole rather than cut
    // to fit.
    EXPECT_FALSE(clip->SetData(std::vector<float>(7, 1.0f)));
    EXPECT_EQ(clip->data()[2], 0.0f) << "a refused write leaves the data as it was";
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(AudioClip, RefusesShapesThatHoldNoSound) {
    struct Case {
        int length, channels, frequency;
    };
    for (const Case c : {Case{-1, 1, 8000}, Case{4, 0, 8000}, Case{4, 1, 0}}) {
        LogErrors log;
        EXPECT_FALSE(AudioClip::Create("bad", c.length, c.channels, c.frequency, false, false));
        EXPECT_EQ(log.errors.size(), 1u);
    }
    // Zero length is a valid, empty clip; only a negative length is refused, whereas channels and
    // frequency must be above zero.
    EXPECT_TRUE(AudioClip::Create("empty", 0, 1, 8000, false, false));
}

TEST(AudioClip, FromDownloadReadsPcmWaveWhereverItsChunksStand) {
    // Stereo 8-bit with an odd-sized chunk (and its pad byte) before the format.
    const Bytes stereo = Wave({Chunk("LIST", {1, 2, 3}), Chunk("fmt ", FormatBody(1, 2, 11025, 8)),
                               Chunk("data", {0, 255, 128, 192})});
    // Four data bytes over two channels make 2 samples. Byte 192 becomes (192 - 128) / 128 = 0.5,
    // and the order left, right, left, right is kept.
    auto clip = AudioClip::FromDownload(Download(stereo), "stereo", false, true);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "stereo");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_TRUE(clip->stream());
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()),
              (std::vector<float>{-1.0f, 127.0f / 128, 0.0f, 0.5f}));

    // Little-endian 0x4000 is 16384, or 0.5 of full scale; 0xC000 is -16384, or -0.5.
    const Bytes mono =
        Wave({Chunk("fmt ", FormatBody(1, 1, 44100, 16)), Chunk("data", {0x00, 0x40, 0x00, 0xC0})});
    clip = AudioClip::FromDownload(Download(mono), "mono", true, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()),
              (std::vector<float>{0.5f, -0.5f}));
}

TEST(AudioClip, FromDownloadGivesNoneForFailuresAndOtherKindsOfData) {
    net::HttpResponse failed;
    failed.error = "Couldn't connect to server";
    const Bytes format = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
    Bytes truncated = Wave({format, Chunk("data", {1, 2, 3, 4})});
    // Cuts the last two bytes, so the data chunk announces 4 bytes where only 2 remain.
    truncated.resize(truncated.size() - 2);
    struct Case {
        const char* what;
        net::HttpResponse download;
    };
    const std::vector<Case> cases = {
        {"failed download", failed},
        {"empty body", Download({})},
        {"ogg", Download({'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0})},
        {"truncated data chunk", Download(truncated)},
        {"no data chunk", Download(Wave({format}))},
        {"data before format", Download(Wave({Chunk("data", {1, 2}), format}))},
        {"not PCM", Download(Wave({Chunk("fmt ", FormatBody(3, 1, 8000, 16)), Chunk("data", {1, 2})}))},
        {"24 bits", Download(Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 24)), Chunk("data", {1, 2, 3})}))},
        {"short format", Download(Wave({Chunk("fmt ", {1, 0}), Chunk("data", {1, 2})}))},
    };
    for (const Case& c : cases) {
        LogErrors log;
        EXPECT_FALSE(AudioClip::FromDownload(c.download, "bad", false, false)) << c.what;
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        // The message has to carry the clip's name, so that a log reader can tell which download
        // failed.
        EXPECT_NE(log.errors[0].find("AudioClip bad: "), std::string::npos) << log.errors[0];
    }
}

TEST(Mp3Decoder, DecodesATinyFileToSixteenBitPcm) {
    const Bytes mp3 = Tone();
    ASSERT_FALSE(mp3.empty()) << "fixture tone.mp3 missing";
    std::string error;
    const std::optional<Mp3Pcm> decoded = Mp3Decoder::Decode(mp3, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->channels, 1);
    EXPECT_EQ(decoded->frequency, 22050);
    // A quarter second, give or take the encoder's padding frames.
    const std::size_t frames = decoded->pcm.size() / 2;
    EXPECT_EQ(decoded->pcm.size() % 2, 0u);
    // The fixture is mono, so two bytes make one frame. The bounds are 22050 / 4 = 5512 and 5512 +
    // 3 * 1152 = 8968 frames.
    EXPECT_GE(frames, 22050u / 4);
    EXPECT_LE(frames, 22050u / 4 + 3 * 1152);
    // The sine was written at about half scale; little-endian reading must find it there.
    int peak = 0;
    for (std::size_t i = 0; i + 1 < decoded->pcm.size(); i += 2) {
        // The low byte comes first. The cast to 16 bits restores the sign: bytes 0x00, 0xC0 join
        // to 49152, which becomes -16384.
        peak =
            std::max(peak, std::abs(static_cast<std::int16_t>(decoded->pcm[i] | decoded->pcm[i + 1] << 8)));
    }
    // Half scale is about 16384. The margin on both sides allows for lossy coding, while swapped
    // bytes would be expected to push the peak past the upper bound.
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 20000);

    const auto clip = AudioClip::FromDownload(Download(mp3), "tone", false, false);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), static_cast<int>(frames));
    EXPECT_EQ(clip->frequency(), 22050);
    // Compares a sample from the middle of the tone, away from any silence at the start. Sample n
    // begins at byte 2n, hence the index frames / 2 * 2.
    EXPECT_EQ(clip->data()[frames / 2], PcmSampleToFloat(&decoded->pcm[frames / 2 * 2], 16));
}

TEST(Mp3Decoder, ReportsDataThatHoldsNoAudio) {
    const Bytes tone = Tone();
    const Bytes truncated(tone.begin(), tone.begin() + 20);
    // Three ways to hold no audio: no bytes, 3000 bytes of 0x55, which never contain the run of
    // set bits that starts an MP3 frame, and just the first 20 bytes of the real file.
    for (const Bytes& bytes : {Bytes{}, Bytes(3000, 0x55), truncated}) {
        std::string error;
        EXPECT_FALSE(Mp3Decoder::Decode(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace engine
