/*
 * Checks what the engine reports about its surroundings: the platform, the data folders and the
 * device. All of it is process-wide state, so each test that replaces a value puts it back, by
 * scope for the platform and by hand for the rest. Folder tests work under a temporary root of
 * their own, which is removed afterwards.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Platform, ReportsThePhonePlatformAndOverridesNest) {
    EXPECT_EQ(Platform::Current(), PlatformId::Android);
    {
        Platform::Override editor(PlatformId::WindowsEditor);
        EXPECT_EQ(Platform::Current(), PlatformId::WindowsEditor);
        {
            Platform::Override phone(PlatformId::IPhonePlayer);
            EXPECT_EQ(Platform::Current(), PlatformId::IPhonePlayer);
        }
        // Leaving a scope restores the value that was current when it was entered, not the
        // default, so overrides must end in reverse order.
        EXPECT_EQ(Platform::Current(), PlatformId::WindowsEditor);
    }
    EXPECT_EQ(Platform::Current(), PlatformId::Android);
}

class DataFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart; the removal below clears what an
        // earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("paths-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override {
        // Paths outlives the test, so every setting the tests touch is set again before the folder
        // goes.
        Paths::SetPersistentDataPath("");
        Paths::SetStreamingAssetsPath("");
        Paths::SetTemporaryCachePath("");
        Paths::SetResourcesRoot("");
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(DataFolderTest, DefaultDataFolderFollowsXdgAndIsCreated) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the text that getenv points to; afterwards old only
    // tells whether the variable existed.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    const std::string data = Paths::PersistentDataPath();
    // Restored before the checks. A variable that was not there is removed, as an empty one would
    // not be the same.
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(data, (root / "xdg" / "roomdesign").string());
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(DataFolderTest, SettersWinAndTrailingSlashesGo) {
    Paths::SetPersistentDataPath((root / "data/").string());
    Paths::SetTemporaryCachePath((root / "tmp").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (root / "data").string());
    EXPECT_EQ(Paths::TemporaryCachePath(), (root / "tmp").string());
    EXPECT_TRUE(fs::is_directory(root / "tmp"));
}

TEST_F(DataFolderTest, StreamingAssetsSitBesideTheResourcesUnlessSet) {
    Paths::SetResourcesRoot("/opt/roomdesign/resources/");
    // The trailing slash has to go before the parent is taken, or the folder would land inside the
    // resources.
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/opt/roomdesign/streaming-assets");
    Paths::SetStreamingAssetsPath("/srv/packs");
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/srv/packs");
}

TEST_F(DataFolderTest, DeviceIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    Paths::SetPersistentDataPath(root.string());
    const DeviceInfo machine = DeviceInfo::FromMachine();
    EXPECT_FALSE(machine.deviceModel.empty());
    EXPECT_FALSE(machine.deviceName.empty());
    EXPECT_EQ(machine.deviceType, DeviceType::Desktop);
    ASSERT_EQ(machine.deviceUniqueIdentifier.size(), 32u);
    // A second call must find the stored identifier instead of making another.
    EXPECT_EQ(DeviceInfo::FromMachine().deviceUniqueIdentifier, machine.deviceUniqueIdentifier);

    // A damaged file gives way to a fresh identifier.
    std::ofstream(root / "device-id") << "short\n";
    // The stream above was a temporary and closed with its statement, so the short text is already
    // in the file when this reads it.
    const std::string fresh = DeviceInfo::FromMachine().deviceUniqueIdentifier;
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, machine.deviceUniqueIdentifier);
}

TEST_F(DataFolderTest, TestsReplaceTheDeviceAndTypesHaveNames) {
    Paths::SetPersistentDataPath(root.string());
    // Kept so that the invented device can be swapped back out for whatever runs later in this
    // process.
    const DeviceInfo saved = DeviceInfo::Current();
    DeviceInfo::Set({"Model", "Name", DeviceType::Handheld, "id"});
    EXPECT_EQ(DeviceInfo::Current().deviceModel, "Model");
    EXPECT_EQ(DeviceTypeName(DeviceInfo::Current().deviceType), "Handheld");
    DeviceInfo::Set(saved);
    EXPECT_EQ(DeviceTypeName(DeviceType::Unknown), "Unknown");
    EXPECT_EQ(DeviceTypeName(DeviceType::Console), "Console");
    EXPECT_EQ(DeviceTypeName(DeviceType::Desktop), "Desktop");
}

} // namespace
} // namespace engine
