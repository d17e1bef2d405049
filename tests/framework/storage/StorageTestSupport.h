/*
 * Gives storage tests a temporary folder, byte and text helpers, and a libzip writer for making
 * test archives. The fixture creates its folder before each test and deletes it with its contents
 * afterwards, so paths built from it are valid just for the length of one test.
 */
#pragma once

#include "engine/core/Debug.h"
#include "tests/support/LogCapture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace storage_test {

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "storage_test_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable
        // string and root is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string at(const std::string& relative) const { return (root / relative).string(); }

    std::filesystem::path root;
};

using test::LogCapture;

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
    std::string name;
    std::string content; // a link's target when link is set
    bool link = false;
};

// Writes an archive with these entries; a name ending in "/" is a folder entry.
inline void writeArchive(const std::string& path, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr) << code;
    for (const Entry& e : entries) {
        zip_int64_t index = 0;
        if (e.name.ends_with('/')) {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it as late as
            // zip_close, so entries must stay alive until then.
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        if (e.link) {
            // The Unix file mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is
            // 0xA1FF, stored as 0xA1FF0000.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace storage_test
