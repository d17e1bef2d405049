/*
 * Packs named byte blocks into one bundle, loads it from memory and reads the assets back as text,
 * texture or sound. The tests also cover the two ways of unloading, names that Pack refuses,
 * damaged bundles, and a bundle large enough to make slow name lookups felt. Pack and
 * LoadFromMemory both return an empty result on failure and put the reason in the error string
 * passed to them.
 */
#include "engine/resources/ResourceBundle.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture2D.h"
#include "tests/support/WavBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::ResourceBundle;

namespace {

ResourceBundle::Bytes Png() {
    engine::Texture2D picture(2, 1);
    // Red on the left and blue on the right, so reading blue at x = 1 shows that the order of the
    // pixels survived.
    picture.SetPixels(std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 1}});
    return picture.EncodePng();
}

ResourceBundle::Bytes Wav() {
    using namespace testing_support;
    // One channel of 16-bit little-endian samples: 0x4000 is 0.5 and 0xC000 is -16384 / 32768 =
    // -0.5.
    return Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 16)), Chunk("data", {0x00, 0x40, 0x00, 0xC0})});
}

TEST(ResourceBundleTest, PackedAssetsLoadBackByNameAndKind) {
    std::string error;
    const auto file = ResourceBundle::Pack(
        {{"texts/hello.txt", {'h', 'i'}}, {"ui/pic.png", Png()}, {"sounds/beep.wav", Wav()}, {"empty", {}}},
        error);
    ASSERT_TRUE(file) << error;
    const auto bundle = ResourceBundle::LoadFromMemory(*file, error);
    ASSERT_TRUE(bundle) << error;

    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"texts/hello.txt", "ui/pic.png", "sounds/beep.wav", "empty"}));
    EXPECT_EQ(bundle->LoadText("texts/hello.txt"), "hi");
    // An asset without bytes is still an asset: it loads as empty text, whereas an unknown name
    // gives no value.
    EXPECT_EQ(bundle->LoadText("empty"), "");
    const auto picture = bundle->LoadTexture("ui/pic.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->GetPixel(1, 0).b, 1.0f);
    // The flag makes the clip three-dimensional. Its name is the full asset name, folder and
    // extension included.
    const auto clip = bundle->LoadAudioClip("sounds/beep.wav", true);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "sounds/beep.wav");
    EXPECT_TRUE(clip->is3D());
    EXPECT_EQ(clip->data().size(), 2u);
    EXPECT_FLOAT_EQ(clip->data()[1], -0.5f);

    EXPECT_FALSE(bundle->LoadText("missing"));
    EXPECT_FALSE(bundle->LoadTexture("texts/hello.txt")); // not a picture

    // With false only the bundle's own names and bytes go; the texture and clip already handed out
    // keep their data.
    bundle->Unload(false);
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_FALSE(bundle->LoadText("texts/hello.txt"));
    EXPECT_EQ(picture->width(), 2) << "kept by its holder";
    EXPECT_EQ(clip->data().size(), 2u);
}

TEST(ResourceBundleTest, UnloadingWithTheLoadedObjectsEmptiesThem) {
    std::string error;
    const auto file = ResourceBundle::Pack({{"ui/pic.png", Png()}, {"sounds/beep.wav", Wav()}}, error);
    const auto bundle = ResourceBundle::LoadFromMemory(*file, error);
    ASSERT_TRUE(bundle) << error;
    const auto picture = bundle->LoadTexture("ui/pic.png");
    const auto clip = bundle->LoadAudioClip("sounds/beep.wav");
    ASSERT_TRUE(picture && clip);

    // With true the objects loaded from the bundle are emptied too. The pointers held here stay
    // valid, but they now show a texture of width 0 and a clip without samples.
    bundle->Unload(true);
    EXPECT_FALSE(bundle->Contains("ui/pic.png"));
    EXPECT_EQ(picture->width(), 0);
    EXPECT_TRUE(picture->pixels().empty());
    EXPECT_EQ(clip->samples(), 0);
    EXPECT_TRUE(clip->data().empty());
}

TEST(ResourceBundleTest, PackRefusesEmptyAndRepeatedNames) {
    std::string error;
    EXPECT_FALSE(ResourceBundle::Pack({{"", {1}}}, error));
    EXPECT_FALSE(ResourceBundle::Pack({{"a", {1}}, {"a", {2}}}, error));
    // The message quotes the repeated name, so whoever packs the bundle can find it.
    EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
}

TEST(ResourceBundleTest, BytesThatAreNoBundleAreRefused) {
    std::string error;
    const auto good = *ResourceBundle::Pack({{"a", {1, 2, 3}}}, error);
    // Each broken bundle starts from one that loads, so only the single change can be the cause of
    // the refusal.
    auto withTrailer = good;
    withTrailer.push_back(0);
    auto repeated = *ResourceBundle::Pack({{"a", {1}}, {"b", {2}}}, error);
    // Skips the 8-byte magic, the 4-byte count, the first asset (4 + 1 + 4 + 1 bytes) and the
    // second name's length, reaching byte 26. Pack would refuse such a bundle, so it has to be
    // patched by hand.
    repeated[8 + 4 + 4 + 1 + 4 + 1 + 4] = 'a'; // the second name becomes "a"
    auto hugeCount = good;
    // The count follows the magic. It now claims far more assets than the remaining bytes can
    // hold.
    hugeCount[8] = 0xFF;

    const struct {
        const char* name;
        ResourceBundle::Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"wrong magic", {'X', 'B', 'U', 'N', 'D', 'L', 'E', '1', 0, 0, 0, 0}},
        {"cut short", ResourceBundle::Bytes(good.begin(), good.end() - 1)},
        {"bytes after the last asset", withTrailer},
        {"repeated name", repeated},
        {"count beyond the size", hugeCount},
    };
    for (const auto& c : cases) {
        // Clears the previous case's message, which would otherwise satisfy the check below.
        error.clear();
        EXPECT_FALSE(ResourceBundle::LoadFromMemory(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// A bundle of many assets from the servers: names are checked and found without comparing each
// with all others.
TEST(ResourceBundleTest, ManyAssetsPackLoadAndAreFound) {
    std::vector<ResourceBundle::Asset> assets;
    for (int i = 0; i < 100000; ++i)
        assets.push_back({"models/m" + std::to_string(i) + ".txt", {'x'}});
    std::string error;
    const auto file = ResourceBundle::Pack(assets, error);
    ASSERT_TRUE(file) << error;
    const auto bundle = ResourceBundle::LoadFromMemory(*file, error);
    ASSERT_TRUE(bundle) << error;
    EXPECT_TRUE(bundle->Contains("models/m99999.txt"));
    EXPECT_EQ(bundle->LoadText("models/m0.txt"), "x");
    EXPECT_FALSE(bundle->Contains("models/m100000.txt"));

    // The vector may reallocate while copying its own element; push_back is required to cope with
    // that. The duplicate sits 45,679 places after its twin, so comparing neighbours would not
    // find it.
    assets.push_back(assets[54321]);
    EXPECT_FALSE(ResourceBundle::Pack(assets, error));
    EXPECT_NE(error.find("m54321"), std::string::npos) << error;
    bundle->Unload(false);
    EXPECT_FALSE(bundle->Contains("models/m0.txt"));
}

} // namespace
