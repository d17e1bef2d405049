#include "engine/text/LzString.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

using engine::LzString;

// The vectors were made by the reference compressor (make_lzstring_vectors.js).
TEST(LzString, DecompressesTheReferenceVectors) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "lzstring_vectors.json");
    ASSERT_TRUE(in) << "lzstring_vectors.json is missing";
    const auto vectors = nlohmann::json::parse(in);
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        const std::string text = vector["text"];
        EXPECT_EQ(LzString::decompressFromBase64(vector["base64"].get<std::string>()), text)
            << text.substr(0, 40);
    }
}

TEST(LzString, InvalidInputGivesNone) {
    const std::string good = "BYUwNmD2AEDukCcwBMA01QRvJyg="; // "hello world, hello world"
    for (const std::string& bad : {std::string(), std::string("BYUw NmD2"), std::string("BYUwNmD2AEDu"),
                                   std::string("////"), std::string("ü"), good.substr(0, good.size() / 2)})
        EXPECT_EQ(LzString::decompressFromBase64(bad), std::nullopt) << bad;
}

TEST(LzString, ArbitraryInputNeverCrashes) {
    std::string input;
    unsigned seed = 1;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int round = 0; round < 2000; ++round) {
        input.clear();
        for (int i = 0; i < 1 + round % 60; ++i) {
            seed = seed * 1103515245 + 12345;
            input += alphabet[(seed >> 16) % alphabet.size()];
        }
        (void)LzString::decompressFromBase64(input);
    }
}

namespace {

// Writes lz-string's Base64 form code by code, keeping the dictionary's count as the decoder does;
// with `keepsText`, its runs and the decoded text too, for units below 0x80.
class Writer {
  public:
    explicit Writer(bool keepsText = false) : keepsText_(keepsText) {}

    // A literal UTF-16 unit, in 8 bits when it fits.
    void Literal(std::uint32_t unit) {
        const bool wide = unit > 0xFF;
        Write(wide ? 1 : 0, first_ ? 2 : numBits_);
        Write(unit, wide ? 16 : 8);
        const std::string run(1, static_cast<char>(unit));
        // The literal's own entry.
        const bool first = std::exchange(first_, false);
        if (first) {
            runs_[3] = run;
        } else {
            if (keepsText_) runs_.push_back(run);
            Grow();
        }
        Decoded(run, first);
    }
    // The entry being defined: the previous run and its own first unit.
    void RepeatPrevious() { Entry(entries_); }
    // A known entry, or the one being defined.
    void Entry(std::uint32_t code) {
        Write(code, numBits_);
        Decoded(!keepsText_       ? std::string()
                : code < entries_ ? runs_[code]
                                  : previous_ + previous_[0],
                false);
    }
    std::uint32_t entries() const { return entries_; }
    const std::string& text() const { return text_; }
    std::string Finish() {
        Write(2, numBits_);
        bits_.resize((bits_.size() + 5) / 6 * 6, '0');
        constexpr std::string_view alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        for (std::size_t i = 0; i < bits_.size(); i += 6)
            text += alphabet[std::stoul(bits_.substr(i, 6), nullptr, 2)];
        return text;
    }

  private:
    // After the first, the previous run and the first unit of this one make an entry.
    void Decoded(const std::string& run, bool first) {
        if (first) {
            previous_ = run;
            text_ = run;
            return;
        }
        Grow();
        if (!keepsText_) return;
        runs_.push_back(previous_ + run[0]);
        text_ += run;
        previous_ = run;
    }
    void Write(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bits_ += (value >> i) & 1 ? '1' : '0';
    }
    void Grow() {
        ++entries_;
        if (--enlargeIn_ == 0) enlargeIn_ = std::uint32_t{1} << numBits_++;
    }

    std::string bits_; // in reading order
    bool keepsText_;
    std::vector<std::string> runs_{"", "", "", ""}; // codes 0-2 are markers; 3 is the first literal
    std::string previous_, text_;
    bool first_ = true;
    std::uint32_t entries_ = 4, enlargeIn_ = 4;
    int numBits_ = 3;
};

// A text whose every code after the first letter names the entry being defined, so that the
// output, all "a", grows with the square of the code count: (codes + 1)(codes + 2) / 2 letters.
std::string Bomb(int codes) {
    Writer writer;
    writer.Literal('a');
    for (int i = 0; i < codes; ++i)
        writer.RepeatPrevious();
    return writer.Finish();
}

// Restores the limit, so that tests hold in any order.
struct LimitGuard {
    std::size_t saved = LzString::maxOutputBytes.load();
    ~LimitGuard() { LzString::maxOutputBytes = saved; }
};

} // namespace

TEST(LzString, OutputsAboveTheLimitAreRefused) {
    LimitGuard guard;
    const std::string small = Bomb(100);
    const std::size_t size = 101 * 102 / 2;
    EXPECT_EQ(LzString::decompressFromBase64(small), std::string(size, 'a'));
    LzString::maxOutputBytes = size;
    EXPECT_EQ(LzString::decompressFromBase64(small), std::string(size, 'a'));
    LzString::maxOutputBytes = size - 1;
    EXPECT_EQ(LzString::decompressFromBase64(small), std::nullopt);

    // Under the default limit: 170 KB of text that would decode to 1.8 GB.
    LzString::maxOutputBytes = guard.saved;
    EXPECT_EQ(LzString::decompressFromBase64(Bomb(60000)), std::nullopt);
}

// Long runs far apart, short ones near each other, and literals between: every entry copied from
// where it starts, to its end.
TEST(LzString, EntriesNearAndFarAreCopiedWhole) {
    Writer writer(true);
    for (const char letter : {'a', 'b', 'c'})
        writer.Literal(letter);
    writer.Entry(5); // "ab"
    for (int i = 0; i < 1000; ++i)
        writer.RepeatPrevious();
    unsigned seed = 3;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245 + 12345;
        if (seed % 5 == 0) writer.Literal('d' + (seed >> 8) % 20);
        writer.Entry(3 + (seed >> 4) % (writer.entries() - 3));
    }
    ASSERT_GT(writer.text().size(), 500000u);
    EXPECT_EQ(LzString::decompressFromBase64(writer.Finish()), writer.text());
}

TEST(LzString, SurrogatePairsJoinAndLoneSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::vector<std::uint32_t> units;
        std::string text;
    };
    const Case cases[] = {
        {{0xD83D, 0xDE00, 'a'},
         "\xF0\x9F\x98\x80"
         "a"},
        {{'a', 0xD83D, 'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {{0x4E2D, 0xE9, 0x7F}, "\xE4\xB8\xAD\xC3\xA9\x7F"},
    };
    for (const Case& c : cases) {
        Writer writer;
        for (const std::uint32_t unit : c.units)
            writer.Literal(unit);
        EXPECT_EQ(LzString::decompressFromBase64(writer.Finish()), c.text) << c.units.size();
    }
    // Runs copied from the dictionary carry surrogates along: the pair, repeated, is two characters.
    Writer writer;
    writer.Literal(0xD83D);
    writer.Literal(0xDE00);
    writer.RepeatPrevious();
    EXPECT_EQ(LzString::decompressFromBase64(writer.Finish()), "\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}
