/*
 * Loads text, sprites, textures, sounds, materials and object templates through Resources by path,
 * without file extensions. The fixture points the resource root at the harness's temporary folder;
 * tests write files there and then load them through the same paths an application would use.
 * Missing, damaged or forbidden paths give null or no value rather than an exception. Templates
 * need no files: a builder is registered under a path, and Instantiate runs it on a new root
 * object.
 */
#include "engine/resources/Resources.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "tests/support/Harness.h"
#include "tests/support/WavBytes.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

using engine::Resources;
using engine::SceneObject;

namespace {

// Points the resource root at the harness's temporary folder for one test.
struct ResourceFolder : testing::Test {
    ResourceFolder() {
        // The value is copied into a string because setenv may invalidate the pointer from getenv.
        // An unset variable leaves `previous` empty, which is different from one set to an empty
        // text.
        if (const char* value = std::getenv("ROOMDESIGN_RESOURCES")) previous = value;
        setenv("ROOMDESIGN_RESOURCES", harness.dataFolder().c_str(), 1);
    }
    // The environment belongs to the whole process, so it is put back exactly, unset if it was
    // unset. This body runs before the harness member is destroyed.
    ~ResourceFolder() override {
        if (previous)
            setenv("ROOMDESIGN_RESOURCES", previous->c_str(), 1);
        else
            unsetenv("ROOMDESIGN_RESOURCES");
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((harness.dataFolder() / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded. Writing a std::string keeps zero bytes, which lets the tests store
        // pictures and sounds this way as well.
        std::ofstream(harness.dataFolder() / path) << text;
    }
    test::Harness harness;
    std::optional<std::string> previous;
};

TEST_F(ResourceFolder, LoadTextTriesTheKnownExtensionsInOrder) {
    EXPECT_EQ(Resources::Root(), harness.dataFolder());
    Write("config.json", "json");
    Write("config.xml", "xml");
    Write("Lang/table.xml", "table");
    Write("plain", "no extension");
    EXPECT_EQ(Resources::LoadText("config"), "json");
    // Text now wins over the JSON that was found a moment ago: .txt comes before .json, and .json
    // before .xml. The new file is seen at once, so an earlier answer must not be remembered.
    Write("config.txt", "text");
    EXPECT_EQ(Resources::LoadText("config"), "text");
    EXPECT_EQ(Resources::LoadText("Lang/table"), "table");
    EXPECT_EQ(Resources::LoadText("plain"), "no extension");
    EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
    // Paths that climb out of the root, absolute paths and the empty path are refused. The third
    // begins inside the root, so looking only at the start of a path would miss it.
    for (const char* outside : {"../secret", "/etc/passwd", "a/../../b", ""})
        EXPECT_EQ(Resources::LoadText(outside), std::nullopt) << outside;
}

TEST_F(ResourceFolder, LoadSpriteCoversTheWholePicture) {
    engine::Texture2D picture(3, 2);
    std::vector<engine::Color> colors(6, engine::Color(0, 0, 1, 1));
    // Index 5 is row 1, column 2 (1 * 3 + 2), the top right pixel, read back below as (2, 1).
    colors[5] = engine::Color(1, 0, 0, 1);
    ASSERT_TRUE(picture.SetPixels(colors));
    const auto png = picture.EncodePng();
    Write("Icons/flag.png", std::string(png.begin(), png.end()));
    Write("Icons/broken.png", "not a picture");

    const auto sprite = Resources::LoadSprite("Icons/flag");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 3);
    EXPECT_EQ(sprite->rect.height, 2);
    EXPECT_EQ(sprite->texture->GetPixel(2, 1), engine::Color(1, 0, 0, 1));
    // A missing file, an undecodable one and a path leaving the root look alike to the caller.
    for (const char* missing : {"Icons/none", "Icons/broken", "../Icons/flag"})
        EXPECT_EQ(Resources::LoadSprite(missing), nullptr) << missing;
}

TEST_F(ResourceFolder, TexturesAndSoundsLoadByPathWithoutExtension) {
    engine::Texture2D picture(2, 3);
    picture.SetPixels(std::vector<engine::Color>(6, engine::Color(1, 0, 0, 1)));
    const auto png = picture.EncodePng();
    const auto jpeg = picture.EncodeJpeg();
    Write("Pics/red.png", std::string(png.begin(), png.end()));
    Write("Pics/photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    Write("Pics/bad.png", "not a picture");
    using namespace testing_support;
    // Two channels of 8 bits: the four data bytes make two samples per channel, which is what
    // samples() counts.
    const auto wav = Wave({Chunk("fmt ", FormatBody(1, 2, 8000, 8)), Chunk("data", {128, 255, 0, 128})});
    Write("Sounds/ping.wav", std::string(wav.begin(), wav.end()));
    Write("Sounds/bad.mp3", "not a sound");

    for (const char* path : {"Pics/red", "Pics/photo"}) {
        const auto texture = Resources::LoadTexture(path);
        ASSERT_TRUE(texture) << path;
        EXPECT_EQ(texture->width(), 2) << path;
        EXPECT_EQ(texture->height(), 3) << path;
    }
    const auto clip = Resources::LoadAudioClip("Sounds/ping");
    ASSERT_TRUE(clip);
    // The clip is named after the last part of its path, without folder or extension.
    EXPECT_EQ(clip->name, "ping");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FALSE(clip->is3D());
    for (const char* missing : {"Pics/none", "Pics/bad", "../Pics/red"})
        EXPECT_EQ(Resources::LoadTexture(missing), nullptr) << missing;
    for (const char* missing : {"Sounds/none", "Sounds/bad"})
        EXPECT_EQ(Resources::LoadAudioClip(missing), nullptr) << missing;
}

// A material's texture may name its picture; a named picture that cannot be loaded refuses the asset.
TEST_F(ResourceFolder, MaterialTexturesLoadTheirPictureFile) {
    engine::Texture2D picture(2, 1);
    picture.SetPixels(std::vector<engine::Color>(2, engine::Color(0, 1, 0, 1)));
    const auto png = picture.EncodePng();
    Write("Textures/green.png", std::string(png.begin(), png.end()));
    // The picture is named like other resources, relative to the root and without extension, not
    // relative to the material's folder.
    Write("Materials/green.json",
          R"({"shader": "S", "textures": {"_MainTex": {"file": "Textures/green", "scale": [2, 3]}}})");
    Write("Materials/missing.json",
          R"({"shader": "S", "textures": {"_MainTex": {"file": "Textures/none"}}})");
    Write("Materials/number.json", R"({"shader": "S", "textures": {"_MainTex": {"file": 7}}})");

    const auto material = Resources::LoadMaterial("Materials/green");
    ASSERT_TRUE(material);
    ASSERT_TRUE(material->GetTexture("_MainTex"));
    EXPECT_EQ(material->GetTexture("_MainTex")->GetPixel(1, 0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(material->GetTextureScale("_MainTex"), engine::Vector2(2, 3));
    // The whole material is refused, not returned with its texture left out, whether the picture
    // is missing or its name is not a string.
    for (const char* refused : {"Materials/missing", "Materials/number"})
        EXPECT_EQ(Resources::LoadMaterial(refused), nullptr) << refused;
}

TEST(Templates, ALoadedTemplateBuildsLikeItsPath) {
    test::Harness harness;
    // The builder receives a root that already exists and only fills it in.
    Resources::RegisterTemplate("Prefabs/Lamp", [](SceneObject& lamp) {
        SceneObject::Create("shade")->transform()->SetParent(lamp.transform(), false);
    });
    // Loading gives a handle that carries the path; nothing is built until Instantiate. An
    // unregistered path gives null.
    const auto lamp = Resources::LoadTemplate("Prefabs/Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->path, "Prefabs/Lamp");
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/None"), nullptr);
    SceneObject* built = Resources::Instantiate(*lamp);
    ASSERT_TRUE(built);
    // The root takes the last part of the path as its name.
    EXPECT_EQ(built->name, "Lamp");
    EXPECT_TRUE(built->Find("shade"));
}

struct Label : engine::Component {
    // Records whether the child was already there on waking. The template below adds this
    // component before it creates the child, so the result is true only if Awake waits until the
    // builder has returned.
    void Awake() override { sawText = gameObject()->Find("text") != nullptr; }
    bool sawText = false;
};

TEST(Templates, InstantiateBuildsTheRegisteredTreeUnderTheParent) {
    test::Harness harness;
    Resources::RegisterTemplate("Prefabs/Common/Toast", [](SceneObject& root) {
        root.AddComponent<Label>();
        SceneObject* text = SceneObject::Create("text");
        text->transform()->SetParent(root.transform(), false);
        // The builder's position is local and stays so under the parent: 10 from the canvas plus 1
        // gives 11 in the world.
        root.transform()->localPosition = {1, 0, 0};
    });
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->transform()->localPosition = {10, 0, 0};

    SceneObject* toast = Resources::Instantiate("Prefabs/Common/Toast", canvas->transform());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->name, "Toast");
    EXPECT_EQ(toast->transform()->parent(), canvas->transform());
    EXPECT_EQ(toast->transform()->position(), engine::Vector3(11, 0, 0));
    EXPECT_TRUE(toast->GetComponent<Label>()->sawText) << "wakes once the whole tree exists";

    EXPECT_EQ(Resources::Instantiate("Prefabs/Unknown"), nullptr);
    // An exception in a builder must not reach the caller; it becomes null, and the half-built
    // root is discarded.
    Resources::RegisterTemplate("Prefabs/Broken",
                                [](SceneObject&) { throw std::runtime_error("bad template"); });
    EXPECT_EQ(Resources::Instantiate("Prefabs/Broken"), nullptr);
    // Runs a frame before counting, so that the discarded tree is removed. The canvas is then the
    // only root, since the toast hangs below it.
    harness.Frame();
    EXPECT_EQ(harness.runtime().activeScene().rootCount(), 1) << "the broken tree is gone";
}

} // namespace
