/*
 * Checks archive extraction against real files: archives are built in the test's temporary folder,
 * unpacked into its subfolder x, and the resulting tree is compared with what went in. The cases
 * cover ordinary content, entry names and links that lead out of the target, and archives that
 * can't be opened. Log lines are checked too, so their wording is part of what the tests fix.
 */
#include "framework/storage/ZipManager.h"

#include "StorageTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using Nubo::ZipManager;
using storage_test::LogCapture;
using storage_test::readText;
using storage_test::TempFolderTest;
using storage_test::writeArchive;

namespace fs = std::filesystem;

namespace {

class ZipManagerTest : public TempFolderTest {};

TEST_F(ZipManagerTest, ExtractsFilesAndFoldersUnderTheTarget) {
    const std::string big(5000, 'z');
    writeArchive(at("pack.zip"), {{"a/b.txt", "bee"}, {"c.txt", "sea"}, {"d/", ""}, {"e/f/big.bin", big}});
    // The target already holds a longer c.txt. Reading back exactly "sea" shows that extraction
    // replaces the old content and leaves no tail of it behind.
    ASSERT_TRUE(fs::create_directories(at("x")));
    { std::ofstream(at("x/c.txt")) << "an earlier, longer file"; }
    LogCapture log;
    ZipManager::Instance().UnZip(at("pack.zip"), at("x") + "/");
    EXPECT_EQ(readText(at("x/a/b.txt")), "bee");
    EXPECT_EQ(readText(at("x/c.txt")), "sea");
    EXPECT_TRUE(fs::is_directory(at("x/d")));
    EXPECT_EQ(readText(at("x/e/f/big.bin")), big);
    EXPECT_TRUE(log.contains("~~~~~~~~~~~~UnZip src~~~~~~~~~~~~~ " + at("pack.zip")));
    EXPECT_TRUE(log.contains("~~~~~~~~~~~~UnZip dir~~~~~~~~~~~~~ " + at("x") + "/"));
}

TEST_F(ZipManagerTest, EntriesPointingOutsideTheTargetWriteNothingThere) {
    fs::create_directories(at("outside"));
    fs::create_directories(at("x"));
    // This link exists before extraction, so prelink/through.txt looks like a path inside x and is
    // caught just by looking at the folders on disk.
    fs::create_directory_symlink(at("outside"), at("x/prelink"));
    // From x, a/../../escape.txt goes down to x/a, up to x and up again, ending beside x like
    // ../escape.txt. The absolute name and both through.txt entries aim at the outside folder.
    writeArchive(at("evil.zip"), {
                                     {"../escape.txt", "1"},
                                     {"a/../../escape.txt", "2"},
                                     {at("outside/absolute.txt"), "3"},
                                     {"link", at("outside"), true},
                                     {"link/through.txt", "4"},
                                     {"prelink/through.txt", "5"},
                                     {"ok.txt", "fine"},
                                 });
    LogCapture log;
    ZipManager::Instance().UnZip(at("evil.zip"), at("x") + "/");
    EXPECT_TRUE(fs::is_empty(at("outside")));
    EXPECT_FALSE(fs::exists(at("escape.txt")));
    // is_symlink looks at the entry itself and does not follow it, so this fails even if a link
    // with a dangling target was created.
    EXPECT_FALSE(fs::is_symlink(at("x/link")));
    EXPECT_EQ(readText(at("x/ok.txt")), "fine");
    EXPECT_TRUE(log.contains("UnZip skips entry ../escape.txt"));
}

TEST_F(ZipManagerTest, ADamagedOrMissingArchiveIsLoggedAndRaised) {
    { std::ofstream(at("damaged.zip")) << "PK\x03\x04 this is not really an archive"; }
    // One archive starts with a zip signature but has no valid structure, the other is never
    // created. Both must give the same exception type and log prefix.
    for (const std::string& archive : {at("damaged.zip"), at("missing.zip")}) {
        SCOPED_TRACE(archive);
        LogCapture log;
        EXPECT_THROW(ZipManager::Instance().UnZip(archive, at("x") + "/"), std::runtime_error);
        EXPECT_TRUE(log.contains("Unzip Exception------------->>>>> "));
    }
}

} // namespace
