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
