/*
 * Runs the image component against real PNG files that the fixture writes into the harness's
 * folder, to which it points an environment variable for as long as a test lives. The two files
 * differ only in width, so the width of the sprite shown tells which file was loaded. Create
 * builds a fresh element and wakes it, and the tests then compare its sprite, path and language
 * with what the hub's language and the key call for.
 */
#include "shell/ExtensionImage.h"

#include "ShellFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using engine::SceneObject;

// Built-in resources in the harness's folder: "Flags/cn" one pixel wide, its English "Flags/cn-en"
// two pixels wide.
struct ExtensionImageTest : testing::Test {
    test::Harness harness;
    // Empty when the variable was not set at all, which the destructor must tell from a variable
    // set to an empty text: the first is unset again, the second written back.
    std::optional<std::string> previous;
    std::shared_ptr<const engine::Sprite> templateSprite = std::make_shared<engine::Sprite>();

    ExtensionImageTest() {
        if (const char* value = std::getenv("ROOMDESIGN_RESOURCES")) previous = value;
        setenv("ROOMDESIGN_RESOURCES", harness.dataFolder().c_str(), 1);
        std::filesystem::create_directories(harness.dataFolder() / "Flags");
        for (const auto& [name, width] : {std::pair{"cn", 1}, {"cn-en", 2}}) {
            const auto png = engine::Texture2D(width, 1).EncodePng();
            std::ofstream(harness.dataFolder() / "Flags" / (std::string(name) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
    ~ExtensionImageTest() override {
        if (previous)
            setenv("ROOMDESIGN_RESOURCES", previous->c_str(), 1);
        else
            unsetenv("ROOMDESIGN_RESOURCES");
    }

    // An image with the template's sprite whose ExtensionImage wakes with the given key.
    app::ExtensionImage& Create(const std::string& key) {
        SceneObject* element = SceneObject::Create("Flag");
        // Kept inactive while it is built, so that path and key are in place when SetActive(true)
        // wakes the component.
        element->SetActive(false);
        element->AddComponent<engine::Image>()->sprite = templateSprite;
        auto* extension = element->AddComponent<app::ExtensionImage>();
        extension->path = "Flags/";
        extension->key = key;
        element->SetActive(true);
        return *extension;
    }
};

// The key is appended to the path, but the language suffix is not: in language 1 "cn" shows the
// two pixel wide "cn-en" while the path reads "Flags/cn". An empty key or one without a file
// leaves the template's sprite.
TEST_F(ExtensionImageTest, ShowsTheSpriteOfItsKeyInTheSessionsLanguage) {
    FakeHub* hub = SceneObject::Create("Hub")->AddComponent<FakeHub>();
    app::SessionHub::Set(hub);
    struct Case {
        int language;
        const char* key;
        float width; // of the sprite shown; 0 for the template's
        const char* path;
    };
    const Case cases[] = {
        {2, "cn", 1, "Flags/cn"},
        {1, "cn", 2, "Flags/cn"},
        {2, "", 0, "Flags/"},
        {1, "missing", 0, "Flags/missing"},
    };
    for (const Case& c : cases) {
        hub->language = c.language;
        app::ExtensionImage& extension = Create(c.key);
        EXPECT_EQ(extension.language, c.language) << c.key;
        EXPECT_EQ(extension.path, c.path) << c.key;
        ASSERT_TRUE(extension.image) << c.key;
        const auto& sprite = extension.image->sprite;
        if (c.width == 0)
            EXPECT_EQ(sprite, templateSprite) << c.key;
        else
            EXPECT_EQ(sprite->rect.width, c.width) << c.key << " " << c.language;
    }
}

TEST_F(ExtensionImageTest, WithoutAHubTheTemplateStays) {
    app::ExtensionImage& extension = Create("cn");
    EXPECT_EQ(extension.image->sprite, templateSprite);
    EXPECT_EQ(extension.path, "Flags/");
    EXPECT_EQ(extension.language, 0);
}

} // namespace
