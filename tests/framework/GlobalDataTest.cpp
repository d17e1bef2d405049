/*
 * Checks the root object of the game, its configuration, the server addresses read through the
 * host, and some transform helpers. The fixture joins a scene harness, a host whose answer a test
 * can set, and a log sink, so results can be checked together with what was logged. GetOne makes
 * the root on first use and then returns the same one, with a configuration from the bundled asset
 * or from defaults.
 */
#include "framework/GlobalData.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Nubo::GlobalData;
using Nubo::ServerEnum;

namespace {

class GlobalDataTest : public testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this and writes to log, so TearDown has to put the old sink back while
        // the fixture still exists.
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { engine::Debug::SetSink(previousSink); }

    std::string AllLog() const {
        std::string all;
        for (const std::string& line : log)
            all += line + "\n";
        return all;
    }

    test::Harness harness;
    testing_support::RecordingHost host;
    engine::Debug::Sink previousSink;
    std::vector<std::string> log;
};

TEST_F(GlobalDataTest, GetOneCreatesTheRootOnceAndKeepsItAcrossLoads) {
    GlobalData* root = GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GlobalData::GetOne(), root);
    EXPECT_EQ(root->gameObject()->name, "GlobalData");
    EXPECT_EQ(root->gameObject()->GetComponents<engine::StatsOverlay>().size(), 1u); // Init ran once
    EXPECT_EQ(root->appDebugInfo->lines().at(0).first, "GameVersion");
    EXPECT_EQ(root->appDebugInfo->lines().at(0).second, root->m_config.gameVersion);
    EXPECT_EQ(root->m_config.GameName, "RoomDesign"); // from the bundled asset
    EXPECT_EQ(root->m_config.platforms.size(), 4u);

    // Both scenes have empty builders, so a root that is there after the load was carried over.
    // The frame before LoadScene is needed: without it the root isn't marked yet.
    engine::SceneManager::SetBuildList({{0, "first", [] {}}, {1, "second", [] {}}});
    harness.Frame(); // Start marks the root to survive loads
    ASSERT_TRUE(engine::SceneManager::LoadScene(1));
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GlobalData::GetOne(), root);
}

// Callers have to expect null here, and the root count of 0 shows that no object was made and left
// behind.
TEST_F(GlobalDataTest, CreatesNothingOnceQuittingHasBegun) {
    engine::Application::Quit();
    EXPECT_EQ(GlobalData::GetOne(), nullptr);
    EXPECT_EQ(GlobalData::CreateBindingGameObject<engine::StatsOverlay>("late", nullptr), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(GlobalDataTest, BindingObjectSitsAtTheParentsOrigin) {
    engine::SceneObject* parent = engine::SceneObject::Create("parent");
    parent->transform()->localPosition = {1, 2, 3};
    parent->transform()->localScale = {2, 2, 2};
    // The new object gets fresh local values and doesn't keep its world pose: staying at the world
    // origin would mean a localPosition of (-0.5, -1, -1.5) and a localScale of 0.5 under this
    // parent.
    auto* overlay =
        Nubo::Utils::NuboUtils::CreateBindingGameObject<engine::StatsOverlay>("child", parent->transform());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->parent(), parent->transform());
    EXPECT_EQ(overlay->transform()->localPosition, engine::Vector3::zero());
    EXPECT_EQ(overlay->transform()->localScale, engine::Vector3::one());
    EXPECT_EQ(parent->Find("child"), overlay->gameObject());
}

TEST_F(GlobalDataTest, ServerMapEntriesByIndex) {
    host.serverAddress = R"({"Tarnwell":"https://t","Olvey":"https://o","Velmo":7,"File":"https://f",
                             "Key":"secret-record-key"})";
    // getServerAddress gives the whole array, getServerAdderss one entry by index. The number 7
    // comes back as its text, and indexes outside 0 to 4 give an empty string instead of reaching
    // past the array.
    const auto entries = GlobalData::getServerAddress();
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::array<std::string, 5>{"https://t", "https://o", "7", "https://f", ""}));
    EXPECT_EQ(GlobalData::getServerAdderss(ServerEnum::File), "https://f");
    EXPECT_EQ(GlobalData::getServerAdderss(5), "");
    EXPECT_EQ(GlobalData::getServerAdderss(-1), "");
    EXPECT_EQ(GlobalData::getFileServerAddress(), "https://f");
    EXPECT_EQ(GlobalData::getRecordKey(), "secret-record-key");
    EXPECT_EQ(AllLog().find("secret-record-key"), std::string::npos) << AllLog();
    // Shows that logging took place, so the check above can't pass merely because the log is
    // empty.
    EXPECT_NE(AllLog().find("data From Android :"), std::string::npos);
}

TEST_F(GlobalDataTest, NoUsableMapGivesNothing) {
    host.serverAddress = "not json";
    EXPECT_FALSE(GlobalData::getServerAddress());
    EXPECT_EQ(GlobalData::getServerAdderss(ServerEnum::Tarnwell), "");
    engine::host::SetCurrent(nullptr);
    EXPECT_FALSE(GlobalData::getFileServerAddress());
    EXPECT_FALSE(GlobalData::getRecordKey());
    engine::host::SetCurrent(&host);
}

TEST(ConfigTest, VersionStringUsesTheIndexesPlusOneAndTheDate) {
    Nubo::Config config;
    config.GameName = "Room";
    config.version_number = "2.1";
    config.platform = 3;
    config.channel = 0;
    config.language = 1;
    // The indexes 3, 0 and 1 become 4, 1 and 2. Month and day are padded to two digits, and the
    // time of day is left out.
    config.RefreshGameVersion(Nubo::Utils::DateTime::FromParts(2024, 3, 5, 23, 59));
    EXPECT_EQ(config.gameVersion, "Room.2.1.4.1.2.20240305");
}

TEST(ConfigTest, MissingAssetGivesNothingAndTheRootFallsBackToDefaults) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "roomdesign-no-resources";
    std::filesystem::create_directories(empty);
    // Copied into a string because setenv may replace the text that getenv points to.
    const std::string previous =
        std::getenv("ROOMDESIGN_RESOURCES") ? std::getenv("ROOMDESIGN_RESOURCES") : "";
    setenv("ROOMDESIGN_RESOURCES", empty.c_str(), 1);
    EXPECT_FALSE(Nubo::Config::loadConfigFromLocal());
    {
        // Lives in its own scope so that it ends before the variable is put back and the folder
        // removed.
        test::Harness harness;
        GlobalData* root = GlobalData::GetOne();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_config.publishchannel, 1000);
        EXPECT_EQ(root->m_config.languages, (std::vector<std::string>{"ch", "en", "jp"}));
    }
    setenv("ROOMDESIGN_RESOURCES", previous.c_str(), 1);
    std::filesystem::remove_all(empty);
}

TEST(NuboUtilsTransformTest, MatrixAndChainHelpers) {
    using Nubo::Utils::NuboUtils;
    EXPECT_EQ(NuboUtils::QuaternionFromMatrix(engine::Matrix4x4::identity()), engine::Quaternion::identity());
    const engine::Quaternion turn = engine::Quaternion::Euler(30, 120, -45);
    const engine::Matrix4x4 pose = engine::Matrix4x4::TRS({4, 5, 6}, turn, engine::Vector3::one());
    EXPECT_EQ(NuboUtils::QuaternionFromMatrix(pose), turn);

    test::Harness harness;
    engine::SceneObject* a = engine::SceneObject::Create("a");
    engine::SceneObject* b = engine::SceneObject::Create("b");
    engine::SceneObject* c = engine::SceneObject::Create("c");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    // This offset and the turn below must not count: with the 100 included, x would come to 111
    // instead of 11.
    a->transform()->localPosition = {100, 0, 0};
    a->transform()->localRotation = engine::Quaternion::Euler(0, 90, 0);
    b->transform()->localPosition = {1, 2, 3};
    c->transform()->localPosition = {10, 20, 30};
    // Plain sum of the offsets below the root: rotations and scales play no part.
    EXPECT_EQ(NuboUtils::LocalPositionInTransform(c->transform(), a->transform()),
              engine::Vector3(11, 22, 33));
    EXPECT_EQ(NuboUtils::LocalPositionInTransform(c->transform(), c->transform()), engine::Vector3::zero());

    // The matrix is taken as a world pose: c hangs under moved and turned parents, yet its world
    // position and rotation match it.
    NuboUtils::TransformFromMatrix(pose, *c->transform());
    EXPECT_EQ(c->transform()->position(), engine::Vector3(4, 5, 6));
    EXPECT_EQ(c->transform()->rotation(), turn);
}

} // namespace
