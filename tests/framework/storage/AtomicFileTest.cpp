#include "framework/storage/AtomicFile.h"

#include "StorageTestSupport.h"
#include "tests/support/KilledWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

using Nubo::AtomicFile;
using storage_test::readText;
using storage_test::TempFolderTest;

namespace fs = std::filesystem;

namespace {

using AtomicFileTest = TempFolderTest;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(AtomicFileTest, ReplacesWholeOrLeavesTheOldFile) {
    const std::string path = at("config.txt");
    AtomicFile::Replace(path, "old");
    AtomicFile::Replace(path, "new");
    EXPECT_EQ(readText(path), "new");
    EXPECT_FALSE(fs::exists(path + ".part"));

    // A writer that fails half-way leaves the old content and no temporary.
    EXPECT_THROW(AtomicFile::Replace(path,
                                     [](std::ostream& out) {
                                         out << "half";
                                         throw std::runtime_error("disk gone");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(readText(path), "new");
    EXPECT_FALSE(fs::exists(path + ".part"));

    // A missing folder is an error naming the file, not a crash.
    try {
        AtomicFile::Replace(at("no/such/folder/f"), "x");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/folder/f"), std::string::npos);
    }
}

TEST_F(AtomicFileTest, LeftoversOfKilledWritesAreRemovedAtTheNextStart) {
    fs::create_directories(root / "cache" / "2024");
    writeFile(at("cache/2024/a.obj.part"), "torn");
    writeFile(at("draft.part"), "torn");
    writeFile(at("cache/2024/a.obj"), "whole");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(root.string()), 2);
    EXPECT_FALSE(fs::exists(at("cache/2024/a.obj.part")));
    EXPECT_FALSE(fs::exists(at("draft.part")));
    EXPECT_EQ(readText(at("cache/2024/a.obj")), "whole");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(at("missing")), 0);
}

// A child replaces one file with alternating large contents until it is killed; the file then
// holds one of them whole, never a mix or a prefix.
TEST_F(AtomicFileTest, AKilledWriterLeavesTheOldOrTheNewContent) {
    const std::string path = at("model.obj");
    const std::string first(1 << 20, 'a');
    const std::string second(1 << 20, 'b');
    AtomicFile::Replace(path, first);
    for (int round = 0; round < 8; ++round) {
        // Land the kill at a different point of the loop each round.
        ASSERT_TRUE(test::KillWhileWriting([&](long i) { AtomicFile::Replace(path, i % 2 ? first : second); },
                                           round * 700));
        const std::string content = readText(path);
        EXPECT_TRUE(content == first || content == second)
            << "round " << round << ": " << content.size() << " bytes";
        AtomicFile::RemoveLeftovers(root.string());
    }
}

} // namespace
