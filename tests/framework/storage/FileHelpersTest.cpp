/*
 * Exercises the NuboFile helpers on real files in a temporary folder: writing with its result
 * codes, reading, merging trees, and making and removing folders. Most tests build their input
 * with WriteFileContent and assert that it returned 0, so a broken set-up stops the test before
 * the checked call. Results are mostly read back with readText or looked up through
 * std::filesystem, which keeps the check apart from the helper under test.
 */
#include "StorageTestSupport.h"
#include "framework/storage/NuboFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using Nubo::NuboFile;
using storage_test::bytesOf;
using storage_test::LogCapture;
using storage_test::readText;
using storage_test::TempFolderTest;

namespace fs = std::filesystem;

namespace {

class FileHelpersTest : public TempFolderTest {};

TEST_F(FileHelpersTest, WriteFileContentResultCodes) {
    ASSERT_EQ(NuboFile::WriteFileContent(at("a_file"), bytesOf("x")), 0);
    fs::create_directories(at("a_folder"));
    const std::vector<std::uint8_t> content = bytesOf("content");
    struct Case {
        std::string path;
        // An empty span and an absent one differ: the first writes a file of zero bytes and gives
        // 0, the second gives -1 and writes nothing.
        std::optional<std::span<const std::uint8_t>> bytes;
        int code;
        bool written;
    };
    // The cases lean on the file and the folder made above. "a_file" already holds "x" and is
    // replaced, "a_folder" cannot be opened as a file, and "a_file/under_a_file" needs a folder
    // where a file stands; the last two give -2.
    const Case cases[] = {
        {at("new/deeper/file.bin"), content, 0, true},
        {at("a_file"), content, 0, true},
        {at("empty.bin"), std::span<const std::uint8_t>(), 0, true},
        {at("nothing/file.bin"), std::nullopt, -1, false},
        {at("a_folder"), content, -2, false},
        {at("a_file/under_a_file"), content, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so that an error line of one case cannot satisfy the check
        // of the next.
        LogCapture log;
        EXPECT_EQ(NuboFile::WriteFileContent(c.path, c.bytes), c.code);
        EXPECT_TRUE(log.contains("~~~~~~~~~~~~WriteFileContent~~~~~~~~~~~~"));
        // The error line belongs to -2 alone; absent bytes give -1 without it.
        EXPECT_EQ(log.contains("write file " + c.path + " error:"), c.code == -2);
        // This guard also keeps c.bytes from being dereferenced in the case where it is empty.
        if (c.written) {
            EXPECT_EQ(NuboFile::ReadFileContent(c.path),
                      std::vector<std::uint8_t>(c.bytes->begin(), c.bytes->end()));
        }
    }
    // Absent bytes are turned down before the parent folder is made.
    EXPECT_FALSE(fs::exists(at("nothing")));
}

TEST_F(FileHelpersTest, WriteFileContentTakesAPathWithoutFolder) {
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back right after the call
    // and before the checks.
    fs::current_path(root);
    const int code = NuboFile::WriteFileContent("bare.txt", bytesOf("bare"));
    fs::current_path(previous);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readText(root / "bare.txt"), "bare");
}

TEST_F(FileHelpersTest, ReadFileContentGivesNoneForMissingFilesAndFolders) {
    EXPECT_EQ(NuboFile::ReadFileContent(at("missing")), std::nullopt);
    EXPECT_EQ(NuboFile::ReadFileContent(root.string()), std::nullopt);
    EXPECT_FALSE(NuboFile::isFileExists(root.string()));
}

TEST_F(FileHelpersTest, MergeFolderCopiesTheTreeAndReplacesFilesOfTheSameName) {
    ASSERT_EQ(NuboFile::WriteFileContent(at("src/a.txt"), bytesOf("new a")), 0);
    ASSERT_EQ(NuboFile::WriteFileContent(at("src/sub/b.txt"), bytesOf("new b")), 0);
    ASSERT_EQ(NuboFile::WriteFileContent(at("src/sub/deeper/c.txt"), bytesOf("c")), 0);
    fs::create_directories(at("src/empty"));
    ASSERT_EQ(NuboFile::WriteFileContent(at("dst/a.txt"), bytesOf("old a")), 0);
    ASSERT_EQ(NuboFile::WriteFileContent(at("dst/keep.txt"), bytesOf("keep")), 0);
    ASSERT_EQ(NuboFile::WriteFileContent(at("dst/sub/b.txt"), bytesOf("old b")), 0);

    // The target has an older "a.txt" and "sub/b.txt", which are replaced, and "keep.txt", which
    // has no counterpart in the source and stays. Folders come over even when empty.
    EXPECT_EQ(NuboFile::MergeFolder(at("src"), at("dst")), 0);
    EXPECT_EQ(readText(at("dst/a.txt")), "new a");
    EXPECT_EQ(readText(at("dst/keep.txt")), "keep");
    EXPECT_EQ(readText(at("dst/sub/b.txt")), "new b");
    EXPECT_EQ(readText(at("dst/sub/deeper/c.txt")), "c");
    EXPECT_TRUE(fs::is_directory(at("dst/empty")));
    EXPECT_EQ(readText(at("src/a.txt")), "new a");
}

TEST_F(FileHelpersTest, MergeFolderOfAMissingSourceCreatesTheTargetAndGivesMinusOne) {
    LogCapture log;
    EXPECT_EQ(NuboFile::MergeFolder(at("missing"), at("target/inner")), -1);
    EXPECT_TRUE(fs::is_directory(at("target/inner")));
    EXPECT_TRUE(log.contains("~~~~~~~~~~ MergeFolder ~~~~~~~~" + at("missing") + " doesn't Exists !!"));
}

TEST_F(FileHelpersTest, MergeFolderDoesNotFollowALinkBackIntoItsSource) {
    ASSERT_EQ(NuboFile::WriteFileContent(at("src/a.txt"), bytesOf("a")), 0);
    // The link points at the folder that contains it, so following it would descend through
    // loop/loop and on without end. The link itself is not copied either: fs::exists follows
    // links, so a copied one would be found.
    fs::create_directory_symlink(at("src"), at("src/loop"));
    EXPECT_EQ(NuboFile::MergeFolder(at("src"), at("dst")), 0);
    EXPECT_EQ(readText(at("dst/a.txt")), "a");
    EXPECT_FALSE(fs::exists(at("dst/loop")));
}

TEST_F(FileHelpersTest, MkDirsAndRmDirsAcceptWhatIsAlreadyThereOrMissing) {
    EXPECT_EQ(NuboFile::MkDirs(at("x/y/z")), 0);
    EXPECT_EQ(NuboFile::MkDirs(at("x/y/z")), 0);
    ASSERT_EQ(NuboFile::WriteFileContent(at("x/y/z/f"), bytesOf("f")), 0);
    EXPECT_EQ(NuboFile::RmDirs(at("x")), 0);
    EXPECT_FALSE(fs::exists(at("x")));
    // Removing a folder that is already gone counts as success, like making one that exists.
    EXPECT_EQ(NuboFile::RmDirs(at("x")), 0);
}

} // namespace
