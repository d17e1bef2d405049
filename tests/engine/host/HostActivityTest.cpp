/*
 * Checks both sides of the link between the engine and the app that hosts it. The first tests call
 * through CallHost, which passes a function the current host or skips it when there is none. The
 * later ones use DesktopHost directly, which answers from files in a temporary folder and keeps a
 * record of the requests made to it. Errors are caught through the debug sink, so a missing answer
 * can be matched with its message.
 */
#include "engine/host/HostActivity.h"

#include "engine/core/Debug.h"
#include "engine/host/DesktopHost.h"
#include "tests/support/RecordingHost.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::host {
namespace {

namespace fs = std::filesystem;

// Covers both forms of the call: one with a result, which comes back as nullopt, and one without,
// which simply does nothing. The flag proves that neither function was run.
TEST(HostActivity, CallsAreSkippedWithoutAHost) {
    // The rest means nothing if an earlier test left a host behind, so stop here in that case.
    ASSERT_EQ(Current(), nullptr);
    bool reached = false;
    EXPECT_EQ(CallHost([&](HostActivity& host) {
                  reached = true;
                  return host.GetInterfaceData();
              }),
              std::nullopt);
    CallHost([&](HostActivity& host) {
        reached = true;
        host.Finish();
    });
    EXPECT_FALSE(reached);
}

TEST(HostActivity, CallsReachTheCurrentHostWithTheirArguments) {
    {
        // Building the host makes it the current one, and leaving this block takes it away again,
        // as the check after the block shows.
        testing_support::RecordingHost host;
        host.interfaceData = R"({"SceneIndex":2})";
        EXPECT_EQ(Current(), &host);
        EXPECT_EQ(CallHost([](HostActivity& h) { return h.GetInterfaceData(); }), R"({"SceneIndex":2})");
        // The host was given no answer for this call, and its nullopt comes through unchanged. A
        // caller therefore cannot tell it from having no host; only the recorded call shows the
        // difference.
        EXPECT_EQ(CallHost([](HostActivity& h) { return h.GetEXIFInfo("/photos/room.jpg"); }), std::nullopt);
        CallHost([](HostActivity& h) { h.GetDesignScheme(""); });
        CallHost([](HostActivity& h) { h.Finish(); });

        using Call = testing_support::RecordingHost::Call;
        // Compares the whole list, so the order, the arguments and the absence of extra calls are
        // all checked.
        EXPECT_EQ(host.calls, (std::vector<Call>{{"GetInterfaceData", {}},
                                                 {"GetEXIFInfo", {"/photos/room.jpg"}},
                                                 {"GetDesignScheme", {""}},
                                                 {"Finish", {}}}));
    }
    EXPECT_EQ(Current(), nullptr);
}

class DesktopHostTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("desktop-host-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before any host reads it.
        std::ofstream(folder / "session.json") << R"({"SceneIndex":1,"uid":"u7"})";
        std::ofstream(folder / "servers.json") << R"({"Tarnwell":"http://127.0.0.1:1/"})";
        previousSink = Debug::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        // The sink refers to this fixture, so it must be replaced before the fixture is destroyed.
        Debug::SetSink(previousSink);
        fs::remove_all(folder);
    }

    fs::path folder;
    std::vector<std::string> errors;
    Debug::Sink previousSink;
};

TEST_F(DesktopHostTest, AnswersFromItsFilesAndRecordsRequests) {
    DesktopHost host((folder / "session.json").string(), (folder / "servers.json").string(), "2");
    EXPECT_EQ(host.GetInterfaceData(), R"({"SceneIndex":1,"uid":"u7"})");
    EXPECT_EQ(host.GetServerAddress(), R"({"Tarnwell":"http://127.0.0.1:1/"})");
    EXPECT_EQ(host.Getlanguage(), "2");
    // The fixture never creates this photo, and the host still answers "0" without logging an
    // error.
    EXPECT_EQ(host.GetEXIFInfo("/photos/room.jpg"), "0");

    // Files are read anew at each call.
    std::ofstream(folder / "session.json") << R"({"SceneIndex":2})";
    EXPECT_EQ(host.GetInterfaceData(), R"({"SceneIndex":2})");

    // Finish only sets a flag that the owner can read; the host goes on answering afterwards.
    EXPECT_FALSE(host.finishRequested());
    host.Tolka_RecordVelmor(R"({"brand":"b"})");
    host.showAlbumPhoto("/album/1.jpg");
    host.GetDesignScheme("");
    host.Finish();
    EXPECT_TRUE(host.finishRequested());
    EXPECT_EQ(host.designSchemeRequests(), 1);
    EXPECT_EQ(host.usageRecords(), std::vector<std::string>{R"({"brand":"b"})"});
    EXPECT_EQ(host.albumPhotos(), std::vector<std::string>{"/album/1.jpg"});
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopHostTest, MissingFilesGiveNoAnswerAndAClearError) {
    DesktopHost host((folder / "absent.json").string(), "", "1");
    EXPECT_EQ(host.GetInterfaceData(), std::nullopt);
    EXPECT_EQ(host.GetServerAddress(), std::nullopt);
    // Stops the test on a wrong count, because the next lines index into the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("absent.json"), std::string::npos);
    EXPECT_NE(errors[1].find("server map"), std::string::npos);
}

} // namespace
} // namespace engine::host
