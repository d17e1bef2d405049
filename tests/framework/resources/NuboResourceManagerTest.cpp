/*
 * Drives the resource manager through real files: a test stores a file in the harness's data
 * folder, requests it and runs frames until the callback arrives, then inspects the entry kept for
 * that path. A request raises the entry's usingCount and UnloadResource lowers it, dropping the
 * entry with its last use. Packed files lie encrypted on disk without their extension, while
 * requests name them with it; sounds and built-in resources are stored plain. The fixture resets
 * the shared manager around each test, so the counts in one test never depend on another. Only the
 * path-splitting test at the end needs neither manager nor files.
 */
#include "framework/resources/NuboResourceManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/ResourceBundle.h"
#include "engine/resources/Resources.h"
#include "framework/resources/ResourceKey.h"
#include "framework/storage/NuboFile.h"
#include "tests/framework/threading/ThreadingTestSupport.h"
#include "tests/support/WavBytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using Nubo::NuboFile;
using Nubo::Lib::NuboResourceManager;
using Nubo::Lib::StringObject;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Strips spaces only, so tabs and line ends stay. For "  a b " the first kept index is 2 and the
// last is 4, which gives the 3 characters "a b".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // A blank text has to be caught before substr, which throws when its start is npos.
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// One colour is enough, since the tests tell pictures apart by their width and height.
Bytes Png(int width, int height) {
    engine::Texture2D picture(width, height);
    picture.SetPixels(
        std::vector<engine::Color>(static_cast<std::size_t>(width * height), engine::Color(0, 1, 0, 1)));
    return picture.EncodePng();
}

// An ofstream does not create folders, so they are made first. The stream is a temporary that
// closes at the end of its statement, which leaves the file complete when this returns.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Points the built-in resource root at a folder for the life of the object.
class ResourceRoot {
  public:
    explicit ResourceRoot(const std::filesystem::path& folder) {
        // The value is copied into a string because the pointer from getenv may go stale with the
        // setenv that follows.
        if (const char* value = std::getenv("ROOMDESIGN_RESOURCES")) previous = value;
        setenv("ROOMDESIGN_RESOURCES", folder.c_str(), 1);
    }
    // A variable that was unset before is removed again and not left set to some value, so later
    // tests meet the environment as it was.
    ~ResourceRoot() {
        if (previous)
            setenv("ROOMDESIGN_RESOURCES", previous->c_str(), 1);
        else
            unsetenv("ROOMDESIGN_RESOURCES");
    }

  private:
    // Empty means the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> previous;
};

// Gives each test a newly reset manager plus two helpers: Put stores a packed file and returns the
// path to request, and Get turns the callback form of a request into a plain return value.
class NuboResourceManagerTest : public threading_test::ThreadingTest {
  protected:
    // The base is set up first because loads run as routines that need its host. The reset comes
    // before the fetch, so the manager held here carries no entries from an earlier test.
    void SetUp() override {
        ThreadingTest::SetUp();
        ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr); // the routine host lives under it
        NuboResourceManager::resetSharedManager();
        manager = NuboResourceManager::sharedManager();
    }
    // Mirrors SetUp: the manager goes while the threading harness still stands.
    void TearDown() override {
        NuboResourceManager::resetSharedManager();
        ThreadingTest::TearDown();
    }

    // Writes the file as a packed resource: encrypted with the resource key, without its extension.
    std::string Put(const std::string& path, const Bytes& bytes) {
        // "texts/a.txt" is stored as "texts/a".
        const std::filesystem::path stored =
            harness.dataFolder() / std::filesystem::path(path).replace_extension();
        std::filesystem::create_directories(stored.parent_path());
        const Bytes content = NuboFile::EncryptDES(bytes, Nubo::resourceKey);
        std::ofstream(stored, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        // The returned path still has its extension, because that is the form a request takes.
        return (harness.dataFolder() / path).string();
    }

    // Requests a local resource and runs frames until it has called back.
    template <class T> std::shared_ptr<T> Get(const std::string& path) {
        // Kept apart from the result, since a failed load also calls back, with null. Waiting for
        // a non-null result would then run until the frames are used up.
        bool called = false;
        std::shared_ptr<T> got;
        manager->GetLocalResource<T>(path, [&](std::shared_ptr<T> content) {
            called = true;
            got = std::move(content);
        });
        EXPECT_TRUE(FramesUntil([&] { return called; })) << path;
        return got;
    }

    std::shared_ptr<NuboResourceManager> manager;
};

// Follows one entry through its whole life: two requests bring the count to 2, the first release
// leaves 1, and the second removes the entry.
TEST_F(NuboResourceManagerTest, RequestsOfOnePathLoadOnceAndCountEveryUse) {
    const std::string path = Put("texts/a.txt", BytesOf("alpha"));
    std::vector<std::shared_ptr<StringObject>> got;
    const auto collect = [&](std::shared_ptr<StringObject> text) { got.push_back(std::move(text)); };
    // Both requests are made before any frame is run here, so the second arrives while the first
    // is still unfinished.
    manager->GetLocalResource<StringObject>(path, collect);
    manager->GetLocalResource<StringObject>("  " + path + " ", collect); // trims to the same entry

    ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->Content(), "alpha");
    EXPECT_EQ(got[1], got[0]); // the second waited for the first and shares its object
    const auto entry = manager->getLoadResource(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->usingCount, 2);
    // An entry can be found by its loaded object as well as by its path, and both ways lead to the
    // same one.
    EXPECT_EQ(manager->getLoadResource(got[0]), entry);

    EXPECT_FALSE(manager->UnloadResource(path)); // one use left
    EXPECT_EQ(entry->usingCount, 1);
    // Releasing by object lowers the same count as releasing by path: 1 becomes 0 and the entry
    // goes.
    EXPECT_TRUE(manager->UnloadResource(got[0]));
    EXPECT_FALSE(manager->getLoadResource(path));
    // A path without an entry also answers false, so false alone does not tell whether uses
    // remain.
    EXPECT_FALSE(manager->UnloadResource(path));
}

TEST_F(NuboResourceManagerTest, ReleaseWhileLoadingChangesNothing) {
    const std::string path = Put("texts/b.txt", BytesOf("beta"));
    bool called = false;
    manager->GetLocalResource<StringObject>(path, [&](std::shared_ptr<StringObject>) { called = true; });
    // Stops at the first frame in which the entry is marked as loading. Waiting for the callback
    // instead would miss the state under test.
    ASSERT_TRUE(FramesUntil([&] {
        const auto entry = manager->getLoadResource(path);
        return entry && entry->isLoading;
    }));
    // The release is refused: the count stays at 1 and the load still delivers. Only after the
    // callback does the same call succeed.
    EXPECT_FALSE(manager->UnloadResource(path));
    EXPECT_EQ(manager->getLoadResource(path)->usingCount, 1);
    ASSERT_TRUE(FramesUntil([&] { return called; }));
    EXPECT_TRUE(manager->UnloadResource(path));
}

TEST_F(NuboResourceManagerTest, FailedLoadsReportAndKeepTheirEntryWithoutContent) {
    const std::string missing = (harness.dataFolder() / "texts/missing.txt").string();
    const std::string sixteenBit = Put("pics/deep.tga", [] {
        // The TGA header takes 18 bytes. Bytes 12 and 14 are the low bytes of width and height,
        // and byte 16 holds the bits per pixel; a depth of 16 is neither 24 nor 32, so decoding is
        // refused.
        Bytes tga(18 + 4, 0);
        tga[12] = tga[14] = 1; // 1 x 1
        tga[16] = 16;
        return tga;
    }());
    // The 16-bit picture is listed twice because its load has to log two messages, one about the
    // format and one about the file. Its second pass also shows that a failed entry does not add
    // up its requests.
    const struct {
        std::string path;
        std::string logged;
    } cases[] = {
        {missing, "load File :" + missing + " ,Error:"},
        {sixteenBit, "TGA texture had non 32/24 bit depth."},
        {sixteenBit, "load File :" + sixteenBit + " ,Error:file error!!! "},
        {"   ", "load Res Error: the res path is nil !!!"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Get<engine::Texture2D>(c.path)) << c.path;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.logged)) << c.logged;
        if (Trim(c.path).empty()) continue; // nothing to keep an entry under
        const auto entry = manager->getLoadResource(c.path);
        ASSERT_TRUE(entry) << c.path;
        EXPECT_FALSE(entry->content) << c.path;
        EXPECT_FALSE(entry->isLoading) << c.path;
        EXPECT_EQ(entry->usingCount, 1) << c.path; // a repeated request counts afresh
    }
    // Four requests leave two entries: the picture shares one between its two requests, and the
    // blank path gets none.
    EXPECT_EQ(manager->loadedResourcesList.Count(), 2);
    // The empty object finds the first entry without content.
    EXPECT_EQ(manager->getLoadResource(std::shared_ptr<StringObject>()), manager->getLoadResource(missing));

    // The next request of a failed path loads afresh.
    Put("texts/missing.txt", BytesOf("here now"));
    // The path was first requested as a texture and now as a text. An entry without content does
    // not bind its path to the earlier kind.
    const auto text = Get<StringObject>(missing);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Content(), "here now");
    EXPECT_EQ(manager->getLoadResource(missing)->usingCount, 1);

    // A failed entry goes with its release like any other.
    EXPECT_TRUE(manager->UnloadResource(sixteenBit));
    EXPECT_FALSE(manager->getLoadResource(sixteenBit));
}

// Sends one file of each local kind through the same request call; the type asked for decides what
// the bytes become.
TEST_F(NuboResourceManagerTest, LocalFilesBecomeTexturesTextsBundlesAndClips) {
    engine::Texture2D picture(3, 2);
    std::vector<engine::Color> colors(6, engine::Color(0, 1, 0, 1));
    picture.SetPixels(colors);
    const auto png = Get<engine::Texture2D>(Put("pics/main.png", picture.EncodePng()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 3);
    EXPECT_EQ(png->height(), 2);

    // 2 x 1 at 24 bits: blue, green, red per pixel, fully opaque.
    Bytes tga(18, 0);
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    tga.insert(tga.end(), {255, 0, 0, 0, 0, 255});
    const auto fromTga = Get<engine::Texture2D>(Put("pics/flat.tga", tga));
    ASSERT_TRUE(fromTga);
    // A byte of 255 maps to exactly 1.0, so the floats can be compared without a tolerance.
    EXPECT_EQ(fromTga->GetPixel(0, 0).b, 1.0f);
    EXPECT_EQ(fromTga->GetPixel(1, 0).r, 1.0f);
    EXPECT_EQ(fromTga->GetPixel(1, 0).a, 1.0f);

    std::string error;
    const auto packed = engine::ResourceBundle::Pack({{"hello.txt", BytesOf("hello")}}, error);
    ASSERT_TRUE(packed) << error;
    const auto bundle = Get<engine::ResourceBundle>(Put("bundles/ui.bundle", *packed));
    ASSERT_TRUE(bundle);
    // The name comes from the file name, without folder or extension.
    EXPECT_EQ(bundle->name, "ui");
    EXPECT_EQ(bundle->LoadText("hello.txt"), "hello");

    // Sounds are stored plain and fetched with their extension.
    using namespace testing_support;
    // The two data bytes form one little-endian 16-bit sample, 0x4000, in a mono sound at 8000
    // samples a second.
    const Bytes wav = Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 16)), Chunk("data", {0, 0x40})});
    const std::string soundPath = (harness.dataFolder() / "beep.wav").string();
    std::ofstream(soundPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const auto clip = Get<engine::AudioClip>(soundPath);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_TRUE(clip->stream()); // a WAV streams on the phone
    EXPECT_FALSE(clip->is3D());

    std::shared_ptr<engine::AudioClip> clip3D;
    // The flat clip has to be released first. Otherwise the 3D request would meet its entry under
    // the same path and not load anew.
    manager->UnloadResource(soundPath);
    manager->GetLocal3DAudio(soundPath,
                             [&](std::shared_ptr<engine::AudioClip> got) { clip3D = std::move(got); });
    ASSERT_TRUE(FramesUntil([&] { return clip3D != nullptr; }));
    EXPECT_TRUE(clip3D->is3D());

    // A kind asked for under another kind's entry gets none, and still counts.
    EXPECT_FALSE(Get<StringObject>((harness.dataFolder() / "pics/main.png").string()));
    // Goes from object to entry to path and back to the entry. The count of 2 is the texture
    // request plus the text request that was answered with null.
    EXPECT_EQ(manager->getLoadResource(manager->getLoadResource(png)->path)->usingCount, 2);
}

// Requests one path under three platforms. A failed load does not block the next request, so each
// platform gets to report its own message.
TEST_F(NuboResourceManagerTest, AudioFollowsThePlatform) {
    const std::string path = (harness.dataFolder() / "music.ogg").string();
    // The content is no real sound, so the platform that accepts the extension fails as well, but
    // later and with the general file error.
    std::ofstream(path) << "not really";
    const struct {
        engine::PlatformId platform;
        std::string logged;
    } cases[] = {
        {engine::PlatformId::Android, "Android Dont Support .ogg!!! "},
        {engine::PlatformId::IPhonePlayer, "IPhonePlayer Dont Support .ogg!!! "},
        {engine::PlatformId::WebGLPlayer, "load Res :file://" + path + " ,Error:file error!!! "},
    };
    for (const auto& c : cases) {
        // Lasts for one pass of the loop, so the next case starts from the real platform.
        engine::Platform::Override platform(c.platform);
        EXPECT_FALSE(Get<engine::AudioClip>(path));
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.logged)) << c.logged;
        // The manager keeps the text of its latest error in the same wording as the log.
        EXPECT_EQ(manager->ErrorMessage, c.logged);
    }
}

// The immediate form and the callback form share one entry per path: the second request returns
// the same object and raises the count to 2.
TEST_F(NuboResourceManagerTest, BuiltInResourcesCountEveryRequest) {
    const auto now = manager->GetBuildinResource<StringObject>("TranslateFile");
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->Content().empty());
    std::shared_ptr<StringObject> later;
    manager->GetBuildinResource<StringObject>("TranslateFile",
                                              [&](std::shared_ptr<StringObject> got) { later = got; });
    ASSERT_TRUE(FramesUntil([&] { return later != nullptr; }));
    EXPECT_EQ(later, now);
    EXPECT_EQ(manager->getLoadResource("TranslateFile")->usingCount, 2);

    std::shared_ptr<engine::Material> material;
    manager->GetBuildinResource<engine::Material>(
        "Models/default", [&](std::shared_ptr<engine::Material> got) { material = got; });
    ASSERT_TRUE(FramesUntil([&] { return material != nullptr; }));
    EXPECT_TRUE(manager->getLoadResource("Models/default")->isBuildin);

    // The immediate form reports a failure by returning null, with the reason in the log.
    EXPECT_FALSE(manager->GetBuildinResource<StringObject>("No/such/thing"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "load Buildin Res:No/such/thing ,Error:file error!!! "));
    const auto missing = manager->getLoadResource("No/such/thing");
    ASSERT_TRUE(missing); // kept, counted, without content
    EXPECT_FALSE(missing->content);
    EXPECT_EQ(missing->usingCount, 1);
}

TEST_F(NuboResourceManagerTest, BuiltInResourcesOfEveryKind) {
    using namespace testing_support;
    const std::filesystem::path root = harness.dataFolder() / "builtin";
    WriteFile(root / "Pics/wide.png", Png(4, 2));
    WriteFile(root / "Pics/tall.png", Png(1, 5));
    WriteFile(root / "Pics/broken.png", BytesOf("not a picture"));
    WriteFile(root / "Sounds/beep.wav",
              Wave({Chunk("fmt ", FormatBody(1, 1, 8000, 16)), Chunk("data", {0, 0x40})}));
    // Stays in scope to the end of the test, because the built-in requests below have to look in
    // this folder.
    const ResourceRoot resources(root);
    // A template needs no file: it is registered under its path, and the function given here fills
    // each object built from it.
    engine::Resources::RegisterTemplate("Prefabs/TestShelf", [](engine::SceneObject& shelf) {
        engine::SceneObject::Create("Board")->transform()->SetParent(shelf.transform(), false);
    });

    // At once.
    const auto texture = manager->GetBuildinResource<engine::Texture2D>("Pics/wide");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    const auto sprite = manager->GetBuildinResource<engine::Sprite>("Pics/wide");
    EXPECT_EQ(sprite, nullptr) << "an entry of another kind answers none";
    const auto clip = manager->GetBuildinResource<engine::AudioClip>("Sounds/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "beep");
    // The two data bytes of the file are one 16-bit sample.
    EXPECT_EQ(clip->data().size(), 1u);

    // Through the routine, each kind on its own path.
    std::shared_ptr<engine::Sprite> tall;
    std::shared_ptr<engine::Resources::Template> shelf;
    // Counts answers rather than testing the pointers, so a null answer also ends the wait and is
    // then reported by the assertion on that object.
    int answers = 0;
    manager->GetBuildinResource<engine::Sprite>("Pics/tall", [&](auto got) {
        tall = std::move(got);
        ++answers;
    });
    manager->GetBuildinResource<engine::Resources::Template>("Prefabs/TestShelf", [&](auto got) {
        shelf = std::move(got);
        ++answers;
    });
    ASSERT_TRUE(FramesUntil([&] { return answers == 2; }));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->rect.height, 5);
    EXPECT_EQ(tall->texture->height(), 5);
    ASSERT_TRUE(shelf);
    engine::SceneObject* built = engine::Resources::Instantiate(*shelf);
    ASSERT_TRUE(built);
    // The built object is named after the last part of the template's path.
    EXPECT_EQ(built->name, "TestShelf");
    EXPECT_TRUE(built->Find("Board"));

    // A failed built-in load keeps its entry without content; once the file is there, the routine loads
    // it again, the immediate form uses the entry as it stands.
    std::shared_ptr<engine::Sprite> broken = std::make_shared<engine::Sprite>();
    bool called = false;
    // Clears the flag on each use; otherwise the second wait would end at once on the first call's
    // answer.
    const auto askBroken = [&] {
        called = false;
        manager->GetBuildinResource<engine::Sprite>("Pics/broken", [&](auto got) {
            broken = std::move(got);
            called = true;
        });
        EXPECT_TRUE(FramesUntil([&] { return called; }));
    };
    askBroken();
    // The variable started out holding a real sprite, so null here proves that the callback
    // delivered it.
    EXPECT_FALSE(broken);
    ASSERT_TRUE(manager->getLoadResource("Pics/broken"));
    EXPECT_FALSE(manager->getLoadResource("Pics/broken")->content);
    EXPECT_EQ(manager->getLoadResource("Pics/broken")->usingCount, 1);
    WriteFile(root / "Pics/broken.png", Png(1, 3));
    // The file is valid by now, yet the immediate form finds the failed entry and returns its
    // missing content without loading.
    EXPECT_FALSE(manager->GetBuildinResource<engine::Sprite>("Pics/broken"));
    askBroken();
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rect.height, 3);
    // Still 1 after several requests, since the successful reload counts afresh.
    EXPECT_EQ(manager->getLoadResource("Pics/broken")->usingCount, 1);
}

// The bulk form frees bundles although each still has a count of 1, and passes over entries of
// other kinds.
TEST_F(NuboResourceManagerTest, BulkReleaseFreesEveryIdleBundle) {
    std::string error;
    const auto packed = *engine::ResourceBundle::Pack({{"a", {1}}}, error);
    std::vector<std::shared_ptr<engine::ResourceBundle>> bundles;
    // Three bundles in a row would reveal a pass that skips the neighbour of an entry it has just
    // removed.
    for (const char* name : {"one.b", "two.b", "three.b"})
        bundles.push_back(Get<engine::ResourceBundle>(Put(name, packed)));
    const auto text = Get<StringObject>(Put("keep.txt", BytesOf("kept")));
    ASSERT_TRUE(text);

    EXPECT_TRUE(manager->UnloadResource(true));
    // Four entries were loaded; only the text is left.
    EXPECT_EQ(manager->loadedResourcesList.Count(), 1);
    for (const auto& bundle : bundles) {
        ASSERT_TRUE(bundle);
        // The test still holds the bundle, so the object lives on, but its contents are gone.
        EXPECT_FALSE(bundle->Contains("a"));
    }
}

TEST_F(NuboResourceManagerTest, ReleasingBundlesTakesTheirObjectsAlongWhenAsked) {
    std::string error;
    const auto packed = *engine::ResourceBundle::Pack({{"pic.png", Png(2, 2)}}, error);
    const struct {
        std::string how;
        // Tells whether the picture taken from the bundle should be freed with it. The bulk cases
        // also pass it to UnloadResource as the argument.
        bool objectsGo;
    } cases[] = {{"bulk, objects kept", false}, {"bulk, objects freed", true}, {"last release", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each pass ends with the entry gone, so the same path can be stored and loaded again.
        const std::string path = Put("bundles/pics.b", packed);
        const auto bundle = Get<engine::ResourceBundle>(path);
        ASSERT_TRUE(bundle);
        const auto picture = bundle->LoadTexture("pic.png");
        ASSERT_TRUE(picture);
        if (c.how == "last release")
            EXPECT_TRUE(manager->UnloadResource(path));
        else
            EXPECT_TRUE(manager->UnloadResource(c.objectsGo));
        EXPECT_FALSE(manager->getLoadResource(path));
        EXPECT_FALSE(bundle->Contains("pic.png"));
        // A freed texture reports a width of 0. A kept one still has its 2 pixels, although its
        // bundle is already empty.
        EXPECT_EQ(picture->width(), c.objectsGo ? 0 : 2);
    }
}

TEST_F(NuboResourceManagerTest, LocalTextsAreReadDecryptedWithoutCaching) {
    const std::string path = Put("notes/readme.txt", BytesOf("plain words"));
    EXPECT_EQ(manager->GetLocalStringResource(path), "plain words");
    EXPECT_EQ(manager->GetLocalStringResource(path + ".missing"), "");
    // Neither read left an entry, so texts fetched this way need no release.
    EXPECT_EQ(manager->loadedResourcesList.Count(), 0);
}

TEST(NuboResourceManagerPathTest, ParsePathSplitsNameExtensionAndAddress) {
    const struct {
        engine::PlatformId platform;
        std::string path, name, ext, url;
    } cases[] = {
        {engine::PlatformId::Android, "/data/res/ui/main.png", "main", ".png", "file:///data/res/ui/main"},
        {engine::PlatformId::Android, "/x/pic.png", "pic", ".png", "file:///x/pic"},
        {engine::PlatformId::Android, "/x.y/pic", "pic", "", "file:///x.y/pic"},
        {engine::PlatformId::Android, "pic.png", "pic", ".png", "file://pic"},
        {engine::PlatformId::WindowsPlayer, "C:/res/a.txt", "a", ".txt", "file:///C:/res/a"},
    };
    for (const auto& c : cases) {
        engine::Platform::Override platform(c.platform);
        std::string name, ext, url;
        NuboResourceManager::ParsePath(c.path, name, ext, url);
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        EXPECT_EQ(url, c.url) << c.path;
    }
}

} // namespace
