/*
 * Runs pack synchronisation from download to installed files, with a fake downloader that serves
 * zips held in memory. Completions are posted to the main thread, so a sync advances while the
 * test pumps frames, and its result is then read from the pack folders, the stored version and the
 * log. The cases cover unpacking and renaming, retries, rejected names, an empty list and the
 * status label. Two further groups check log line formatting and the splitting of file names, and
 * need no fixture.
 */
#include "engine/gui/GUI.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "framework/resources/ResourceKey.h"
#include "framework/storage/NuboFile.h"
#include "framework/sync/LogWriter.h"
#include "framework/sync/NuboSyncSystem.h"
#include "framework/threading/NuboThread.h"
#include "framework/utils/NuboSys.h"
#include "tests/framework/storage/StorageTestSupport.h"
#include "tests/framework/threading/ThreadingTestSupport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <unistd.h>

using Nubo::NuboSyncObject;
using Nubo::NuboSyncPackData;
using Nubo::NuboSyncSystem;
namespace fs = std::filesystem;

namespace {

class NuboSyncTest : public threading_test::ThreadingTest {
  protected:
    void SetUp() override {
        ThreadingTest::SetUp();
        ASSERT_NE(Nubo::GlobalData::GetOne(), nullptr); // the main-thread poster lives under it
        // Packs are installed below the persistent data path. Pointing it at the harness folder
        // makes PackFile look where the sync writes, and must happen before a sync starts.
        engine::Paths::SetPersistentDataPath(harness.dataFolder().string());
    }

    // The bytes of a zip with these entries.
    std::vector<std::uint8_t> Zip(const std::vector<storage_test::Entry>& entries) {
        // writeArchive works on a path, so the bytes take a detour through made.zip, which is
        // deleted again to keep the data folder free of files the sync did not make.
        const std::string path = (harness.dataFolder() / "made.zip").string();
        storage_test::writeArchive(path, entries);
        auto bytes = *Nubo::NuboFile::ReadFileContent(path);
        fs::remove(path);
        return bytes;
    }

    // Serves the zips by address, failing each address its given number of times first.
    NuboSyncObject::Downloader Fake() {
        // The call is counted at once, on whichever thread asks for the download. The zips and
        // remaining failures are looked up later in the posted lambda, on the main thread.
        return [this](std::string address, Nubo::LoadFileWWW::CallBack completion) {
            ++calls[address];
            Nubo::NuboThread::DispatchToMainThread([this, address, completion] {
                // With failuresLeft at 2, the first two requests fail and the third is served. An
                // address without a zip fails however often it is asked for, and its counter just
                // runs below zero.
                if (failuresLeft[address] > 0 || !zips.contains(address)) {
                    --failuresLeft[address];
                    // A failure is an error text with no bytes; success is an empty text with the
                    // zip's bytes.
                    completion("HTTP/1.1 503 Service Unavailable", std::nullopt);
                } else {
                    completion("", zips[address]);
                }
            });
            return 0;
        };
    }

    // Runs a sync of the packs to its end; whether it succeeded.
    bool RunSync(std::vector<NuboSyncPackData> packs) {
        NuboSyncSystem* system = NuboSyncSystem::createInstance();
        // The downloader has to be in place before Sync, which may start fetching straight away.
        system->downloader = Fake();
        bool finished = false;
        system->Sync(std::move(packs), [&] { finished = true; });
        // The callback sets a local by reference, so frames are pumped here until it has fired.
        // Downloads complete on the main thread and would never arrive if this thread merely
        // blocked.
        EXPECT_TRUE(FramesUntil([&] { return finished; }));
        // The outcome is read before removeInstance, because the system must not be used after it.
        const bool ok = system->isSyncOK();
        system->removeInstance();
        return ok;
    }

    // An empty name gives the pack's own folder with a trailing separator, as used for GetVer and
    // for wiping a pack.
    std::string PackFile(const std::string& pack, const std::string& name) const {
        return (harness.dataFolder() / pack / name).string();
    }

    std::map<std::string, std::vector<std::uint8_t>> zips;
    // Failures still to be served for each address; an address not set here starts at zero.
    std::map<std::string, int> failuresLeft;
    // Requests for each address, failed ones included. The counters are atomic because the
    // downloader raises them outside the main-thread lambda.
    std::map<std::string, std::atomic<int>> calls;
};

TEST_F(NuboSyncTest, GoodPacksAreUnpackedRenamedEncryptedAndVersioned) {
    // The info value is a list of "final name,stored name" pairs split by semicolons, so a/abc123
    // becomes sync/tex. A stored name of "delete" removes the file instead. The items "one" and
    // "a,b,c" do not have two parts and must not make the sync fail. The archive's top folder a/
    // does not appear in the result.
    zips["http://files/a.zip"] =
        Zip({{"a/__info.txt", R"({"x": "tex.png,abc123;music.mp3,abc124;gone.txt,delete;one;a,b,c"})"},
             {"a/abc123", "picture"},
             {"a/abc124", "sound"},
             {"a/plain.txt", "as is"}});
    zips["http://files/b.zip"] = Zip({{"b/readme", "second pack"}});
    // Placed before the sync so that the "gone.txt,delete" item has a file to remove.
    Nubo::NuboFile::WriteFileContent(PackFile("first", "sync/gone.txt"), storage_test::bytesOf("old"));

    // Nothing named old.txt exists, so this also shows that deleting an absent file from the file
    // list does not fail the pack.
    ASSERT_TRUE(RunSync({{"first", 2, "a.zip,http://files/a.zip;old.txt,delete"},
                         {"second", 7, "b.zip,http://files/b.zip"}}));

    const auto tex = Nubo::NuboFile::ReadFileContent(PackFile("first", "sync/tex"));
    ASSERT_TRUE(tex);
    EXPECT_NE(*tex, storage_test::bytesOf("picture")); // stored encrypted, under its name without extension
    EXPECT_EQ(Nubo::NuboFile::DecryptDES(*tex, Nubo::resourceKey), storage_test::bytesOf("picture"));
    // Unlike the png, the mp3 keeps its extension and its plain bytes.
    EXPECT_EQ(storage_test::readText(PackFile("first", "sync/music.mp3")), "sound");
    EXPECT_EQ(storage_test::readText(PackFile("first", "sync/plain.txt")), "as is");
    EXPECT_FALSE(fs::exists(PackFile("first", "sync/gone.txt")));
    EXPECT_FALSE(fs::exists(PackFile("first", "sync/abc123")));
    EXPECT_FALSE(fs::exists(PackFile("first", "sync/__info.txt")));
    EXPECT_FALSE(fs::exists(PackFile("first", "tmp")));
    EXPECT_EQ(storage_test::readText(PackFile("first", "config.txt")), R"({"ver":2})");
    EXPECT_EQ(storage_test::readText(PackFile("second", "sync/readme")), "second pack");
    EXPECT_EQ(NuboSyncObject::GetVer(PackFile("second", "")), 7);
    EXPECT_EQ(calls["http://files/a.zip"], 1);

    // At its version a pack needs nothing and fetches nothing.
    EXPECT_FALSE(NuboSyncSystem::ifNeedUpdate({{"first", 2, ""}, {"second", 7, ""}}));
    // Asking for version 3 while version 2 is installed calls for an update.
    EXPECT_TRUE(NuboSyncSystem::ifNeedUpdate({{"first", 3, ""}}));
    ASSERT_TRUE(RunSync({{"first", 2, "a.zip,http://files/a.zip"}}));
    // The count is still 1 from the first sync, so the second run succeeded without a download.
    EXPECT_EQ(calls["http://files/a.zip"], 1);
}

TEST_F(NuboSyncTest, FailingItemIsRetriedAFewTimesThenReported) {
    zips["http://files/a.zip"] = Zip({{"a/file", "data"}});
    // The limit is 3 attempts. Two failures leave the third attempt to succeed, min(2 + 1, 3) = 3
    // calls; three failures use up the limit, min(3 + 1, 3) = 3 calls, and the sync fails.
    const struct {
        int failures;
        bool succeeds;
    } cases[] = {{NuboSyncObject::maxDownloadAttempts - 1, true},
                 {NuboSyncObject::maxDownloadAttempts, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        // Without this the config.txt of the succeeding case would remain, the pack would count as
        // up to date and the next case would download nothing.
        fs::remove_all(PackFile("p", ""));
        failuresLeft["http://files/a.zip"] = c.failures;
        calls["http://files/a.zip"] = 0;
        EXPECT_EQ(RunSync({{"p", 1, "a.zip,http://files/a.zip"}}), c.succeeds);
        EXPECT_EQ(calls["http://files/a.zip"], std::min(c.failures + 1, NuboSyncObject::maxDownloadAttempts));
        EXPECT_EQ(fs::exists(PackFile("p", "config.txt")), c.succeeds);
    }
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "download of a.zip failed 3 times: HTTP/1.1 503"));
}

TEST_F(NuboSyncTest, NamesThatWouldLeaveThePackAreRejected) {
    // The first three rows put the bad name in the file list, the next three inside __info.txt, on
    // either side of the comma. Backslashes are refused as well as slashes that climb. The last
    // row fails for its trailing semicolon.
    const struct {
        std::string files;
        std::string info;
    } cases[] = {
        {"../out.zip,http://files/a.zip", ""},
        {"/tmp/out.zip,http://files/a.zip", ""},
        {"a\\..\\out.zip,http://files/a.zip", ""},
        {"a.zip,http://files/a.zip", R"({"x": "../../escaped,abc"})"},
        {"a.zip,http://files/a.zip", R"({"x": "fine.txt,../../../outside"})"},
        {"a.zip,http://files/a.zip", R"({"x": "sub\\evil.txt,abc"})"},
        {"a.zip,http://files/a.zip;", ""}, // an empty last item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files + " " + c.info);
        fs::remove_all(PackFile("p", ""));
        // The archive holds a/abc in each row, so rows that map a bad name to abc do have a source
        // file and can fail just for the name.
        std::vector<storage_test::Entry> entries{{"a/abc", "data"}};
        if (!c.info.empty()) entries.push_back({"a/__info.txt", c.info});
        zips["http://files/a.zip"] = Zip(entries);
        EXPECT_FALSE(RunSync({{"p", 1, c.files}}));
        // config.txt carries the installed version, so a rejected pack must not have one or it
        // would later pass as up to date.
        EXPECT_FALSE(fs::exists(PackFile("p", "config.txt")));
        // Two levels up from p/sync is the data folder, where ../../escaped would land.
        EXPECT_FALSE(fs::exists(harness.dataFolder() / "escaped"));
        EXPECT_FALSE(fs::exists(harness.dataFolder().parent_path() / "out.zip"));
    }
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "the name \"../out.zip\" in the file list would leave the pack's folder"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "the name \"../../escaped\" in __info.txt would leave the pack's folder"));
}

// The completion callback still fires for an empty list, otherwise RunSync would run out of
// frames, but the result does not count as success.
TEST_F(NuboSyncTest, EmptyListCompletesWithoutSuccess) {
    EXPECT_FALSE(RunSync({}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "~~~~~SyncSyncSyncSync~~~~~~~"));
}

TEST_F(NuboSyncTest, ThePackShowsItsStatusOnTheEditorOnly) {
    // No zips are registered in this test, so the fake fails each request and the pack settles in
    // S_SyncFailed with a message to show.
    Nubo::NuboSyncPack* pack = Nubo::NuboSyncPack::createInstance("p", 1, "a.zip,http://files/a.zip", Fake());
    ASSERT_NE(pack, nullptr);
    pack->Sync();
    ASSERT_TRUE(FramesUntil([&] { return pack->currentState() == Nubo::NuboSyncPack::S_SyncFailed; }));
    const std::string status = pack->syncInstance->syncMessage();
    // Makes sure there is a real message first; the label search below compares against this exact
    // text.
    ASSERT_NE(status.find("download of a.zip failed"), std::string::npos) << status;

    const struct {
        engine::PlatformId platform;
        bool shown;
    } cases[] = {{engine::PlatformId::WindowsEditor, true},
                 {engine::PlatformId::MacOSEditor, true},
                 {engine::PlatformId::Android, false},
                 {engine::PlatformId::WindowsPlayer, false}};
    for (const auto& c : cases) {
        engine::Platform::Override platform(c.platform);
        Nubo::NuboSys::sysType = Nubo::SysType::None; // the class is found once per run
        // The override and the reset must both come before the frame, since LastPass holds what
        // that frame drew under the current platform.
        harness.Frame();
        const auto& drawn = engine::GUI::LastPass();
        const bool shown = std::any_of(drawn.begin(), drawn.end(), [&](const engine::GUIDrawn& control) {
            return control.control == engine::GUIControl::Label && control.text == status;
        });
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.platform);
    }
    // Clears the class found under the last override, so later tests detect their own platform.
    Nubo::NuboSys::sysType = Nubo::SysType::None;
    pack->removeInstance();
}

TEST(LogWriterTest, LinesCarryTheLocalTimeAndEndInCarriageReturnLineFeed) {
    const std::string line = Nubo::LogWriter::Line(std::chrono::system_clock::now(), "content");
    EXPECT_TRUE(
        std::regex_match(line, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d   ===========::  content\r\n)")))
        << line;

    // The process id keeps test runs going on at the same time from sharing one file.
    const fs::path file = fs::temp_directory_path() / ("logwriter_" + std::to_string(::getpid()) + ".txt");
    Nubo::LogWriter::Write(file.string(), "one");
    // The second write must append: the pattern below expects both lines in order. Its 19 leading
    // characters are the date, a space and the time, 10 + 1 + 8.
    Nubo::LogWriter::Write(file.string(), "two");
    const std::string text = storage_test::readText(file);
    fs::remove(file);
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(.{19}   ===========::  one\r\n.{19}   ===========::  two\r\n)")))
        << text;
}

// The extension starts at the last dot and includes it, so a.b.c splits into a.b and .c. A dot in
// first place starts no extension, and extension and body always join up to the full name.
TEST(NuboSyncObjectNamesTest, ExtensionAndBody) {
    const struct {
        const char* name;
        const char* ext;
        const char* body;
    } cases[] = {{"tex.png", ".png", "tex"},
                 {"a.b.c", ".c", "a.b"},
                 {".hidden", "", ".hidden"},
                 {"plain", "", "plain"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NuboSyncObject::GetFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(NuboSyncObject::GetFileBody(c.name), c.body) << c.name;
    }
}

} // namespace
