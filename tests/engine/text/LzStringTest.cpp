#include "engine/text/LzString.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using engine::LzString;

// The vectors were made by the reference compressor (make_lzstring_vectors.js).
TEST(LzString, DecompressesTheReferenceVectors) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "lzstring_vectors.json");
    ASSERT_TRUE(in) << "lzstring_vectors.json is missing";
    const auto vectors = nlohmann::json::parse(in);
    ASSERT_FALSE(vectors.empty());
    for (const auto& vector : vectors) {
        const std::string text = vector["text"];
        EXPECT_EQ(LzString::decompressFromBase64(vector["base64"].get<std::string>()), text) << text.substr(0, 40);
    }
}

TEST(LzString, InvalidInputGivesNone) {
    const std::string good = "BYUwNmD2AEDukCcwBMA01QRvJyg=";  // "hello world, hello world"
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

// A text whose every code after the first letter names the entry being defined, so that the
// output, all "a", grows with the square of the code count: (codes + 1)(codes + 2) / 2 letters.
std::string Bomb(int codes) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bits; // in reading order
    const auto write = [&](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bits += (value >> i) & 1 ? '1' : '0';
    };
    write(0, 2);
    write('a', 8);
    std::uint32_t entries = 4, enlargeIn = 4;
    int numBits = 3;
    for (int i = 0; i < codes; ++i) {
        write(entries++, numBits);
        if (--enlargeIn == 0) enlargeIn = std::uint32_t{1} << numBits++;
    }
    write(2, numBits);
    bits.resize((bits.size() + 5) / 6 * 6, '0');
    std::string text;
    for (std::size_t i = 0; i < bits.size(); i += 6)
        text += alphabet[std::stoul(bits.substr(i, 6), nullptr, 2)];
    return text;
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
