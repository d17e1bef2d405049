#include "framework/storage/ZipManager.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>

using Nubo::ZipManager;
using storage_test::LogCapture;
using storage_test::readText;
using storage_test::TempFolderTest;

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string content;  // a link's target when link is set
    bool link = false;
};

// Writes an archive with these entries; a name ending in "/" is a folder entry.
void writeArchive(const std::string& path, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << code;
    for (const Entry& e : entries) {
        zip_int64_t index = 0;
        if (e.name.ends_with('/')) {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        if (e.link) {
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class ZipManagerTest : public TempFolderTest {};

TEST_F(ZipManagerTest, ExtractsFilesAndFoldersUnderTheTarget) {
    const std::string big(5000, 'z');
    writeArchive(at("pack.zip"), {{"a/b.txt", "bee"}, {"c.txt", "sea"}, {"d/", ""}, {"e/f/big.bin", big}});
    ASSERT_TRUE(fs::create_directories(at("x")));
    {
        std::ofstream(at("x/c.txt")) << "an earlier, longer file";
    }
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
    fs::create_directory_symlink(at("outside"), at("x/prelink"));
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
    EXPECT_FALSE(fs::is_symlink(at("x/link")));
    EXPECT_EQ(readText(at("x/ok.txt")), "fine");
    EXPECT_TRUE(log.contains("UnZip skips entry ../escape.txt"));
}

TEST_F(ZipManagerTest, ADamagedOrMissingArchiveIsLoggedAndRaised) {
    {
        std::ofstream(at("damaged.zip")) << "PK\x03\x04 this is not really an archive";
    }
    for (const std::string& archive : {at("damaged.zip"), at("missing.zip")}) {
        SCOPED_TRACE(archive);
        LogCapture log;
        EXPECT_THROW(ZipManager::Instance().UnZip(archive, at("x") + "/"), std::runtime_error);
        EXPECT_TRUE(log.contains("Unzip Exception------------->>>>> "));
    }
}

} // namespace
