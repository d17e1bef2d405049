/*
 * Checks how the first start installs the packs found under "SyncFiles" in the streaming assets
 * folder. GlobalData::GetOne() starts the work: the phone platforms unpack archives over several
 * frames, while Windows copies the files within the start-up itself. The tests follow it through
 * bFilesOver, which reads 2 during unpacking and 1 once the install has ended, and through a key
 * in the local save that makes later starts skip the install. Packs, platform override and a key
 * set beforehand must therefore be in place before a test first asks for the root.
 */
#include "StorageTestSupport.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "framework/GlobalData.h"
#include "framework/storage/NuboLocalSave.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::PlatformId;
using Nubo::GlobalData;
using Nubo::NuboLocalSave;
using storage_test::readText;
using storage_test::writeArchive;

namespace fs = std::filesystem;

namespace {

class FirstRunInstallTest : public threading_test::ThreadingTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the asset folder is placed inside the harness's data
        // folder.
        ThreadingTest::SetUp();
        assets = harness.dataFolder() / "assets";
        fs::create_directories(assets / "SyncFiles");
        engine::Paths::SetStreamingAssetsPath(assets.string());
        data = engine::Paths::PersistentDataPath();
    }
    void TearDown() override {
        // The streaming path is global state and would otherwise still name this test's folder in
        // the next one.
        engine::Paths::SetStreamingAssetsPath("");
        ThreadingTest::TearDown();
    }

    // Each pack holds its own file and its version of a file all packs share.
    void WritePack(const std::string& name) {
        writeArchive((assets / "SyncFiles" / name).string(),
                     {{"content/" + name + ".txt", name}, {"content/shared.txt", name}});
    }
    void WriteDamagedPack(const std::string& name) {
        // The file is present and begins like a zip archive but has no entries behind that, so
        // reading it works and unpacking it fails.
        std::ofstream(assets / "SyncFiles" / name) << "PK\x03\x04 not an archive";
    }

    static bool KeySet() { return NuboLocalSave::Instance().getBool(GlobalData::LOCAL_FILE_WRITE_KEY); }

    // Starts the root on the platform and runs frames until the install has ended. Also
    // watches that the key is not set while a pack is still going in.
    GlobalData* Install(PlatformId platform) {
        // The override lasts until this function returns, so it covers the start-up and the frames
        // run below.
        engine::Platform::Override on(platform);
        GlobalData* root = GlobalData::GetOne();
        EXPECT_NE(root, nullptr);
        // ASSERT macros cannot be used in a function that returns a value; callers wrap the
        // returned pointer in ASSERT_TRUE instead.
        if (!root) return nullptr;
        EXPECT_TRUE(FramesUntil([&] {
            // Both flags latch: one sighting in any frame is kept, although the state has moved on
            // by the time the test looks.
            sawUnpacking = sawUnpacking || root->bFilesOver == 2;
            keySetEarly = keySetEarly || (root->bFilesOver != 1 && KeySet());
            return root->bFilesOver == 1;
        }));
        harness.Advance(0.2); // nothing more may follow
        EXPECT_FALSE(keySetEarly);
        return root;
    }

    std::vector<std::string> PathsRead() {
        // Log lines are read under the mutex that guards them. Taking the filename of the whole
        // line strips the prefix as well: " PATH ::: /x/SyncFiles/pack1.zip" gives "pack1.zip".
        std::lock_guard lock(logMutex);
        std::vector<std::string> read;
        for (const auto& [level, line] : log)
            if (line.starts_with(" PATH ::: ")) read.push_back(fs::path(line).filename().string());
        return read;
    }

    bool TemporaryPackLeft() const {
        // Looks at the top level of the data folder only, so unpacked files such as
        // "content/pack.zip.txt" do not count as leftovers.
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().starts_with("pack")) return true;
        return false;
    }

    fs::path assets;
    fs::path data;
    bool sawUnpacking = false;
    bool keySetEarly = false;
};

TEST_F(FirstRunInstallTest, AndroidUnpacksEveryPackInOrderThenSetsTheKey) {
    for (const char* name : {"pack.zip", "pack1.zip", "pack2.zip"})
        WritePack(name);
    ASSERT_TRUE(Install(PlatformId::Android));
    EXPECT_TRUE(sawUnpacking);
    EXPECT_EQ(PathsRead(), (std::vector<std::string>{"pack.zip", "pack1.zip", "pack2.zip"}));
    for (const char* name : {"pack.zip", "pack1.zip", "pack2.zip"})
        EXPECT_EQ(readText(data / "content" / (std::string(name) + ".txt")), name);
    // Every pack brings its own "shared.txt", so the name left in it is that of the pack unpacked
    // last.
    EXPECT_EQ(readText(data / "content/shared.txt"), "pack2.zip");
    EXPECT_TRUE(KeySet());
    EXPECT_FALSE(GlobalData::GetOne()->www.has_value());
    EXPECT_FALSE(TemporaryPackLeft());
}

TEST_F(FirstRunInstallTest, IPhoneUnpacksOnlyTheFirstPack) {
    WritePack("pack.zip");
    WritePack("pack1.zip");
    ASSERT_TRUE(Install(PlatformId::IPhonePlayer));
    EXPECT_TRUE(sawUnpacking);
    EXPECT_EQ(PathsRead(), std::vector<std::string>{"pack.zip"});
    EXPECT_EQ(readText(data / "content/shared.txt"), "pack.zip");
    // The second pack was shipped too, but it is neither read nor unpacked on this platform.
    EXPECT_FALSE(fs::exists(data / "content/pack1.zip.txt"));
    EXPECT_TRUE(KeySet());
    EXPECT_FALSE(TemporaryPackLeft());
}

TEST_F(FirstRunInstallTest, OtherPlatformsCopyTheShippedFilesAsTheyAre) {
    WritePack("pack.zip");
    fs::create_directories(assets / "SyncFiles/nested");
    std::ofstream(assets / "SyncFiles/nested/note.txt") << "shipped";
    fs::create_directories(data / "nested");
    std::ofstream(data / "nested/note.txt") << "older";

    // Install() is not used here because no frame may be needed: the state is checked straight
    // after GetOne().
    engine::Platform::Override on(PlatformId::WindowsPlayer);
    GlobalData* root = GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->bFilesOver, 1); // done within the start-up
    EXPECT_TRUE(KeySet());
    EXPECT_TRUE(fs::exists(data / "pack.zip"));
    // The archive arrives as a file and is not opened, so its "content" folder must not appear.
    EXPECT_FALSE(fs::exists(data / "content"));
    EXPECT_EQ(readText(data / "nested/note.txt"), "shipped");
}

class FirstRunInstallOnPhones : public FirstRunInstallTest, public testing::WithParamInterface<PlatformId> {};
// A separate fixture class gives these tests their own suite name, which lets them be instantiated
// with one platform more than the phone tests.
class FirstRunInstallOnEveryPlatform : public FirstRunInstallOnPhones {};

INSTANTIATE_TEST_SUITE_P(Phones, FirstRunInstallOnPhones,
                         testing::Values(PlatformId::Android, PlatformId::IPhonePlayer));
INSTANTIATE_TEST_SUITE_P(Platforms, FirstRunInstallOnEveryPlatform,
                         testing::Values(PlatformId::Android, PlatformId::IPhonePlayer,
                                         PlatformId::WindowsPlayer));

TEST_P(FirstRunInstallOnPhones, WithoutTheFirstPackNothingIsUnpackedAndTheKeyIsSet) {
    // Without "pack.zip" the install ends at once, even though "pack1.zip" is there. That is no
    // failure, so the key is set and later starts do not look again.
    WritePack("pack1.zip");
    ASSERT_TRUE(Install(GetParam()));
    EXPECT_TRUE(PathsRead().empty());
    EXPECT_FALSE(fs::exists(data / "content"));
    EXPECT_TRUE(KeySet());
}

TEST_P(FirstRunInstallOnPhones, APackThatFailsLeavesTheKeyUnsetSoTheNextStartInstallsAgain) {
    WriteDamagedPack("pack.zip");
    WritePack("pack1.zip");
    ASSERT_TRUE(Install(GetParam()));
    // One failed pack is enough to withhold the key, also on Android where the following pack goes
    // in properly.
    EXPECT_FALSE(KeySet());
    // Android goes on with the next pack; an iPhone has only the one.
    EXPECT_EQ(fs::exists(data / "content/pack1.zip.txt"), GetParam() == PlatformId::Android);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "not every shipped pack was installed"));
}

TEST_P(FirstRunInstallOnEveryPlatform, NothingIsReadOnceTheKeyIsSet) {
    WritePack("pack.zip");
    // Set before GetOne(), as the start-up decides by this key whether to install.
    NuboLocalSave::Instance().setBool(GlobalData::LOCAL_FILE_WRITE_KEY, true);
    engine::Platform::Override on(GetParam());
    GlobalData* root = GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->bFilesOver, 1);
    EXPECT_FALSE(root->www.has_value());
    // Frames are run although the state is already 1, so that a read begun late would still be
    // noticed.
    harness.Advance(0.2);
    EXPECT_TRUE(PathsRead().empty());
    EXPECT_FALSE(fs::exists(data / "content"));
    EXPECT_FALSE(fs::exists(data / "pack.zip"));
}

} // namespace
