/*
 * Tests the DataManager component, which takes the session record, the language index and photo
 * orientation from the host and looks up translated texts in a table. Each test sets the recording
 * host's answers first and then creates the component, because creation already reads the record,
 * the language and the table. Later calls to GetInterfaceData or parsejson repeat those reads with
 * changed input. Log lines are captured to check what is reported and what must stay out of the
 * log.
 */
#include "session/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "framework/GlobalData.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using app::DataManager;

namespace {

class DataManagerTest : public testing::Test {
  protected:
    // A default language is set here so that a test which does not care about it still creates the
    // manager with a readable index.
    void SetUp() override {
        host.language = "1";
        // The sink captures this fixture, so TearDown has to restore the previous one before the
        // fixture goes away.
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { engine::Debug::SetSink(previousSink); }

    DataManager* Create() { return engine::SceneObject::Create("DataManager")->AddComponent<DataManager>(); }

    bool Logged(std::string_view text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    test::Harness harness;
    testing_support::RecordingHost host;
    engine::Debug::Sink previousSink;
    std::vector<std::string> log;
};

TEST_F(DataManagerTest, CreationReadsTheRecordAndTheTable) {
    host.interfaceData = R"({"SceneIndex":1,"uid":"u1"})";
    host.language = "2";
    // The instance is registered by creating the component, not on first access, so it is null up
    // to this point.
    EXPECT_EQ(DataManager::Instance(), nullptr);
    DataManager* manager = Create();
    EXPECT_EQ(DataManager::Instance(), manager);
    ASSERT_TRUE(manager->m_InterfaceData);
    EXPECT_EQ((*manager->m_InterfaceData)["uid"], "u1");
    EXPECT_EQ(manager->sceneIndex, 1);
    EXPECT_EQ(manager->Language, 2);
    EXPECT_EQ(manager->getLanguageValue("sure"), "确定");
    EXPECT_TRUE(Logged("data From Android :2"));

    // Destroy takes effect when the frame runs, so the instance is checked only after
    // harness.Frame().
    engine::Destroy(manager->gameObject());
    harness.Frame();
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

TEST_F(DataManagerTest, LanguageLookups) {
    DataManager* manager = Create();
    // Index 0 gives the key itself, 1 the English text and 2 the Chinese one; an index outside
    // that range gives "err". An empty key gives an empty text for each index, and an unknown key
    // gives "err" even for index 0, where a known key would be echoed.
    const struct {
        int language;
        const char* sure;
    } cases[] = {{0, "sure"}, {1, "OK"}, {2, "确定"}, {3, "err"}, {-1, "err"}};
    for (const auto& c : cases) {
        manager->Language = c.language;
        EXPECT_EQ(manager->getLanguageValue("sure"), c.sure) << c.language;
        EXPECT_EQ(manager->getLanguageValue(""), "") << c.language;
        EXPECT_EQ(manager->getLanguageValue("no such key"), "err") << c.language;
    }
}

TEST_F(DataManagerTest, SessionRecordAndLanguageIndexes) {
    DataManager* manager = Create();
    // SceneIndex is accepted as an integer or as the text of one, so 2 and "2" both give 2, while
    // " 2", 2.5 and null leave the earlier value. A record that is no object or does not parse
    // gives no result, yet the language is still read: "[1,2]" with language "2" keeps scene 7 but
    // sets language 2.
    const struct {
        std::optional<std::string> record;
        std::optional<std::string> language;
        bool readable;
        int sceneIndex;    // 7 where the earlier value stays
        int languageIndex; // 5 where the earlier value stays
    } cases[] = {
        {R"({"SceneIndex":2})", "1", true, 2, 1},
        {R"({"SceneIndex":"2"})", "2", true, 2, 2},
        {R"({"SceneIndex":3,"token":null})", "0", true, 3, 0},
        {R"({"SceneIndex":" 2"})", "1", true, 7, 1},
        {R"({"SceneIndex":2.5})", "1", true, 7, 1},
        {R"({"SceneIndex":null})", "1", true, 7, 1},
        {R"({"uid":"u"})", "x1", true, 7, 5},
        {R"({"SceneIndex":1})", std::nullopt, true, 1, 5},
        {R"([1,2])", "2", false, 7, 2},
        {"{broken", "2", false, 7, 2},
        {std::nullopt, "1", false, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.value_or("(none)"));
        host.interfaceData = c.record;
        host.language = c.language;
        // No case supplies 7 or 5, so finding them afterwards proves that the value was left alone
        // and not written again.
        manager->sceneIndex = 7;
        manager->Language = 5;
        const std::optional<DataManager::Json> record = manager->GetInterfaceData();
        EXPECT_EQ(record.has_value(), c.readable);
        if (record) {
            EXPECT_EQ(*record, DataManager::Json::parse(*c.record));
        }
        EXPECT_EQ(manager->sceneIndex, c.sceneIndex);
        EXPECT_EQ(manager->Language, c.languageIndex);
    }

    // Without a host the call must return no record, keep the scene index and log the reason. The
    // host is put back for the code that runs after this test.
    engine::host::SetCurrent(nullptr);
    manager->sceneIndex = 7;
    EXPECT_FALSE(manager->GetInterfaceData());
    EXPECT_EQ(manager->sceneIndex, 7);
    EXPECT_TRUE(Logged("host activity is missing"));
    engine::host::SetCurrent(&host);
}

TEST_F(DataManagerTest, CredentialsAndTheSessionTextNeverReachTheLog) {
    const std::string token = "tok-5f1c9e";
    const std::string key = "key-8a2d44";
    const std::string session = R"({"SceneIndex":"2","uid":"user-1","token":")" + token +
                                R"(","slide_page_id":"p1","type":"update"})";
    host.interfaceData = session;
    host.serverAddress = R"({"Tarnwell":"https://t","File":"https://f","Key":")" + key + R"("})";

    DataManager* manager = Create();
    ASSERT_TRUE(manager->m_InterfaceData);
    EXPECT_EQ(Nubo::GlobalData::getRecordKey(), key);
    EXPECT_TRUE(Nubo::GlobalData::getServerAddress());
    EXPECT_EQ(Nubo::GlobalData::getFileServerAddress(), "https://f");
    // The cut-off record still contains the token. JSON parse errors quote part of the input they
    // last read, so logging such an error's text could expose it.
    host.interfaceData =
        R"({"SceneIndex":"x","token":")" + token + R"(",)"; // broken: parse errors stay quiet
    EXPECT_FALSE(manager->GetInterfaceData());

    // With an empty log the loop below would pass without checking anything, so one expected line
    // is required first.
    ASSERT_TRUE(Logged("data From Android :")); // the capture works
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(session), std::string::npos) << line;
    }
}

TEST_F(DataManagerTest, ExifOrientation) {
    // The angle is found inside a longer text too: "rotate 270" gives 270. An empty or absent
    // answer counts as not rotated.
    const struct {
        std::optional<std::string> answer;
        int angle;
    } cases[] = {{"90", 90}, {"180", 180},      {"270", 270},       {"0", 0},
                 {"", 0},    {std::nullopt, 0}, {"rotate 270", 270}};
    for (const auto& c : cases) {
        host.exifInfo = c.answer;
        EXPECT_EQ(DataManager::GetEXIFInfo("/photos/room.jpg"), c.angle) << c.answer.value_or("(none)");
    }
    // Checks that the photo path reaches the host unchanged.
    EXPECT_EQ(host.calls.back(), (testing_support::RecordingHost::Call{"GetEXIFInfo", {"/photos/room.jpg"}}));

    engine::host::SetCurrent(nullptr);
    EXPECT_EQ(DataManager::GetEXIFInfo("/photos/room.jpg"), 0);
    engine::host::SetCurrent(&host);
}

TEST_F(DataManagerTest, TableEntriesWithoutBothTextsAreLeftOutAndNamed) {
    const std::filesystem::path root = harness.dataFolder() / "resources";
    std::filesystem::create_directories(root);
    // Only "good" has text in both languages. The others lack zh, hold a number as en, or are no
    // object at all; each is skipped by itself, so one bad entry does not cost the whole table.
    std::ofstream(root / "TranslateFile.json")
        << R"({"good":{"en":"Good","zh":"好"},"nozh":{"en":"x"},"number":{"en":1,"zh":"y"},"flat":"text"})";
    const char* previous = std::getenv("ROOMDESIGN_RESOURCES");
    // The pointer from getenv may become invalid once setenv changes the variable, so the value is
    // copied first.
    const std::string restore = previous ? previous : "";
    // The variable redirects the resource folder and must be set before Create, because creation
    // reads the table.
    setenv("ROOMDESIGN_RESOURCES", root.c_str(), 1);

    DataManager* manager = Create();
    manager->Language = 1;
    EXPECT_EQ(manager->getLanguageValue("good"), "Good");
    EXPECT_EQ(manager->DicTranslate.size(), 1u);
    for (const char* bad : {"nozh", "number", "flat"}) {
        EXPECT_EQ(manager->getLanguageValue(bad), "err");
        EXPECT_TRUE(Logged("\"" + std::string(bad) + "\"")) << bad;
    }

    std::filesystem::remove(root / "TranslateFile.json");
    // Parsing again with the file gone empties the table instead of keeping the earlier entries.
    manager->parsejson();
    EXPECT_TRUE(manager->DicTranslate.empty());
    EXPECT_TRUE(Logged("TranslateFile is missing"));
    setenv("ROOMDESIGN_RESOURCES", restore.c_str(), 1);
}

} // namespace
