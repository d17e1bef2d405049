/*
 * Checks what becomes of a logged message: a stamped and tagged line in the engine log, an entry
 * in a short list of recent contents, and, when switched on, a file. The fixture sends files to
 * the harness's folder and records engine lines of all levels, from which LoggerLines picks those
 * in the logger's format. The logger is made on demand under the framework's root and shared
 * through Instance, so switches set on it affect the static log calls that follow. Once the
 * application is quitting there is no instance, yet the engine line still has to appear.
 */
#include "framework/log/NuboLog.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Paths.h"
#include "framework/GlobalData.h"
#include "framework/utils/NuboUtils.h"
#include "tests/support/Harness.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using Nubo::NuboLog;

namespace {

// For "[12][q]bye" the parts are 12, q and bye. The tag may be empty, and the content may itself
// contain brackets.
struct LineParts {
    std::string stamp, tag, content;
};

// "[stamp][tag]content", the stamp all digits and the tag without "]".
std::optional<LineParts> Split(const std::string& line) {
    const auto stampEnd = line.find("][");
    // If "][" was not found, the sum wraps round to 1. The search is still valid, and the check
    // below rejects the line before the result is used.
    const auto tagEnd = line.find(']', stampEnd + 2);
    if (!line.starts_with("[") || stampEnd == std::string::npos || tagEnd == std::string::npos)
        return std::nullopt;
    // In "[12][q]bye" the separator is at 3 and the closing bracket at 6, so the tag has 6 - 3 - 2
    // = 1 character.
    LineParts parts{line.substr(1, stampEnd - 1), line.substr(stampEnd + 2, tagEnd - stampEnd - 2),
                    line.substr(tagEnd + 1)};
    // Only digits may pass, because the test turns the stamp into a number.
    if (parts.stamp.empty() || parts.stamp.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return parts;
}

class NuboLogTest : public testing::Test {
  protected:
    void SetUp() override {
        // The logger's file then lands in the harness's folder, where LogFile looks for it.
        engine::Paths::SetPersistentDataPath(harness.dataFolder().string());
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
    }
    void TearDown() override {
        // The sink holds the fixture's address, so it is taken out before the fixture goes.
        engine::Debug::SetSink(previousSink);
        engine::Paths::SetPersistentDataPath("");
    }

    // Lines that came from the logger, not from the framework root's own start-up.
    std::vector<std::pair<engine::LogLevel, std::string>> LoggerLines() const {
        std::vector<std::pair<engine::LogLevel, std::string>> found;
        for (const auto& entry : lines)
            if (entry.second.starts_with("[") && entry.second.find("][") != std::string::npos)
                found.push_back(entry);
        return found;
    }

    std::string LogFile() const {
        std::ifstream in(harness.dataFolder() / "log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::Harness harness;
    engine::Debug::Sink previousSink;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

TEST_F(NuboLogTest, MadeOnceAsLogSystemUnderTheRoot) {
    NuboLog* log = NuboLog::Instance();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(NuboLog::Instance(), log);
    EXPECT_EQ(log->gameObject()->name, "LogSystem");
    EXPECT_EQ(log->transform()->parent(), Nubo::GlobalData::GetOne()->transform());
    NuboLog::Log("t", 1, "x");
    EXPECT_EQ(NuboLog::Instance(), log);
}

TEST_F(NuboLogTest, OnceQuittingTheLineStillReachesTheEngineLog) {
    engine::Application::Quit();
    NuboLog::Log("q", 1, "bye");
    // Checked after the call, this also shows that logging while quitting made no new logger.
    EXPECT_EQ(NuboLog::Instance(), nullptr);
    ASSERT_EQ(LoggerLines().size(), 1u);
    EXPECT_TRUE(LoggerLines()[0].second.ends_with("][q]bye"));
}

TEST_F(NuboLogTest, LineCarriesStampTagAndBareContentAtItsKind) {
    // The stamp cannot be known in advance, so the same conversion is taken before and after the
    // calls and the stamp must lie between the two.
    const std::int64_t before = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
    NuboLog::Log("HTTP", 3, "current server address: https://a");
    NuboLog::LogWarning("W", 1, "careful");
    NuboLog::LogError("", 1, "broken");
    const std::int64_t after = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());

    const auto logged = LoggerLines();
    ASSERT_EQ(logged.size(), 3u);
    const struct {
        engine::LogLevel level;
        const char* tag;
        // The engine line carries no [warning] or [error] in its content; its kind shows in the
        // level alone. Those prefixes belong to the kept entries.
        const char* content;
    } expected[] = {{engine::LogLevel::Info, "HTTP", "current server address: https://a"},
                    {engine::LogLevel::Warning, "W", "careful"},
                    {engine::LogLevel::Error, "", "broken"}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(logged[i].second);
        const std::optional<LineParts> parts = Split(logged[i].second);
        ASSERT_TRUE(parts);
        const std::int64_t stamp = std::stoll(parts->stamp);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(parts->tag, expected[i].tag);
        EXPECT_EQ(parts->content, expected[i].content);
        EXPECT_EQ(logged[i].first, expected[i].level);
    }
}

TEST_F(NuboLogTest, KeepsTheNewestFiveWithPrefixAndColour) {
    NuboLog::Log("a", 1, "first");
    NuboLog::Log("b", 1, "x");
    NuboLog::LogWarning("c", 1, "x");
    NuboLog::LogError("d", 1, "x");
    NuboLog::Log("e", 1, "x");
    // Five entries still fit, with the oldest in front, so the sixth is the first to push one out.
    ASSERT_EQ(NuboLog::Instance()->contents.size(), 5u);
    EXPECT_EQ(NuboLog::Instance()->contents.front().content, "first");
    // Empty content counts as an entry like any other and displaces "first".
    NuboLog::Log("f", 1, "");

    const auto& kept = NuboLog::Instance()->contents;
    ASSERT_EQ(kept.size(), 5u);
    const struct {
        const char* tag;
        const char* content;
        engine::Color colour;
    } expected[] = {{"b", "x", engine::Color::white()},
                    {"c", "[warning]x", engine::Color::yellow()},
                    {"d", "[error]x", engine::Color::red()},
                    {"e", "x", engine::Color::white()},
                    {"f", "", engine::Color::white()}};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].tag, expected[i].tag) << i;
        EXPECT_EQ(kept[i].content, expected[i].content) << i;
        EXPECT_EQ(kept[i].contentColor, expected[i].colour) << i;
    }
}

TEST_F(NuboLogTest, SwitchesDecideWhatIsKeptAndWritten) {
    NuboLog* log = NuboLog::Instance();
    // Entries below this level are not kept, while one exactly at it is, as the second call shows.
    log->m_enableLogLevel = NuboLog::Level_Game_Base;
    NuboLog::Log("low", NuboLog::Level_Game_Layer, "not kept");
    EXPECT_TRUE(log->contents.empty());
    // The threshold governs the kept list only, so the engine line is still written.
    ASSERT_EQ(LoggerLines().size(), 1u);
    EXPECT_TRUE(LoggerLines()[0].second.ends_with("][low]not kept"));

    NuboLog::Log("high", NuboLog::Level_Game_Base, "kept");
    EXPECT_EQ(log->contents.size(), 1u);

    log->m_enableLogLevel = 0;
    log->m_enableGameLog = false;
    log->m_enableTolkaLog = false;
    // Earlier lines are removed so that the check below sees only the next call.
    lines.clear();
    NuboLog::Log("off", 1, "nowhere");
    EXPECT_TRUE(LoggerLines().empty());
    // The one entry is the earlier "kept": with both switches off, even a level above the
    // threshold of 0 adds nothing.
    EXPECT_EQ(log->contents.size(), 1u);
}

TEST_F(NuboLogTest, LogFileHoldsOnlyTheLastKeptContent) {
    NuboLog* log = NuboLog::Instance();
    NuboLog::Log("before", 1, "not written while the switch is off");
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder() / "log"));

    log->m_writelog = true;
    // The longer text comes first on purpose: if the second write did not empty the file, the tail
    // of this one would remain behind "second".
    NuboLog::Log("a", 1, "first, and a longer text than the next");
    NuboLog::LogWarning("b", 1, "second");
    EXPECT_EQ(LogFile(), "second"); // the content itself, without the kept prefix

    // The file follows the kept list, so a level of 1 under a threshold of 3 leaves it as it was.
    log->m_enableLogLevel = 3;
    NuboLog::Log("c", 1, "below the threshold");
    EXPECT_EQ(LogFile(), "second");
}

} // namespace
