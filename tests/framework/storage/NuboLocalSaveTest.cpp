/*
 * Tests the key-value store that keeps its entries as encrypted record text in "NLS.bin" in the
 * persistent data folder. A restart is played by constructing another NuboLocalSave on the same
 * folder, which loads what the first one wrote. Setting a value writes the file at once, whereas
 * deletions stay in memory until a later write. Writes pass through "NLS.bin.part", so a failed
 * one leaves the previous file alone. The data path and encrypt_key are shared by all stores, and
 * the fixture resets both after each test.
 */
#include "framework/storage/NuboLocalSave.h"

#include "StorageTestSupport.h"
#include "engine/platform/Paths.h"
#include "framework/storage/NuboFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using Nubo::NuboFile;
using Nubo::NuboLocalSave;
using Nubo::NuboStringData;
using storage_test::LogCapture;
using storage_test::readText;
using storage_test::TempFolderTest;

namespace fs = std::filesystem;

namespace {

class NuboLocalSaveTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        engine::Paths::SetPersistentDataPath(root.string());
    }
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        // The test for unreadable files changes this static key; left changed, it would make later
        // tests fail to read their own files.
        NuboLocalSave::encrypt_key = NuboLocalSave::defaultEncryptKey;
        TempFolderTest::TearDown();
    }

    fs::path file() const { return root / "NLS.bin"; }
    fs::path temporary() const { return root / "NLS.bin.part"; }
    // Decrypts with a fixed password and not with encrypt_key, so it checks what is on disk
    // independently of the store's current setting.
    std::string storedText() const { return NuboFile::DecryptDESChecked(readText(file()), "QT_MORSE"); }
    static void writeText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(NuboLocalSaveTest, ValuesOfEveryKindSurviveARestart) {
    {
        NuboLocalSave save;
        EXPECT_EQ(save.filePath(), file().string());
        EXPECT_FALSE(save.hasKey("LocalFileGetState"));
        // Opening a store and asking for a key create no file; the first set does.
        EXPECT_FALSE(fs::exists(file()));

        save.setBool("LocalFileGetState", true);
        // No Save() came before this, so the set itself has written the entry.
        EXPECT_EQ(storedText(), "LocalFileGetState:True;");

        auto nested = std::make_shared<NuboStringData>();
        nested->setValue("inner", 5);
        save.setString("name", "a room");
        save.setInt("count", -42);
        save.setFloat("scale", 1.5f);
        save.setData("nested", nested);
    }
    NuboLocalSave restarted;
    EXPECT_TRUE(restarted.getBool("LocalFileGetState"));
    EXPECT_EQ(restarted.getString("name"), "a room");
    EXPECT_EQ(restarted.getInt("count"), -42);
    EXPECT_EQ(restarted.getFloat("scale"), 1.5f);
    ASSERT_NE(restarted.getData("nested"), nullptr);
    EXPECT_EQ(restarted.getData("nested")->getIntValue("inner"), 5);
    EXPECT_EQ(restarted.getInt("never set"), 0);
    EXPECT_EQ(restarted.getString("never set"), std::nullopt);
}

TEST_F(NuboLocalSaveTest, OnlyChangesAreWrittenAndEverySetIsAChange) {
    NuboLocalSave save;
    save.setInt("a", 1);
    save.setInt("b", 2);
    // The stored bytes are compared, not the decrypted text, because only they reveal a rewrite
    // with equal content.
    const std::string written = readText(file());

    // A fresh IV and salt show each rewrite, also of an equal value.
    save.setInt("a", 1);
    const std::string rewritten = readText(file());
    EXPECT_NE(rewritten, written);
    save.Save();
    EXPECT_EQ(readText(file()), rewritten);

    save.deleteKey("a");
    // The deletion is pending: the file still holds "a", and the store opened next still finds it.
    EXPECT_EQ(readText(file()), rewritten);
    {
        NuboLocalSave restarted;
        EXPECT_TRUE(restarted.hasKey("a"));
        restarted.Save();
        EXPECT_EQ(readText(file()), rewritten) << "a loaded store is unchanged";
    }
    // The first store still remembers its deletion and writes it now, leaving only "b".
    save.Save();
    EXPECT_EQ(storedText(), "b:2;");

    save.deleteAll();
    save.Save();
    // An emptied store is written as an encrypted empty text; the file is not removed.
    EXPECT_EQ(storedText(), "");
    EXPECT_FALSE(NuboLocalSave().hasKey("b"));
}

TEST_F(NuboLocalSaveTest, AFailedWriteKeepsThePreviousFileAndTheChange) {
    NuboLocalSave save;
    save.setString("kept", "old");
    const std::string previous = readText(file());

    // A folder in the temporary file's place makes the write fail.
    fs::create_directory(temporary());
    {
        LogCapture log;
        // The set does not report the failure to its caller; it is logged, and the new value stays
        // in memory.
        save.setString("kept", "new");
        EXPECT_TRUE(log.contains("save values  error:"));
    }
    EXPECT_EQ(readText(file()), previous);
    EXPECT_EQ(NuboLocalSave().getString("kept"), "old");
    EXPECT_EQ(save.getString("kept"), "new");

    fs::remove(temporary());
    // No new set is needed: the failed write left the change pending, so Save() writes as soon as
    // the path is free.
    save.Save();
    EXPECT_EQ(NuboLocalSave().getString("kept"), "new");
    EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(NuboLocalSaveTest, ALeftoverTemporaryFileIsIgnoredAndReplaced) {
    NuboLocalSave save;
    save.setInt("value", 7);
    writeText(temporary(), "half a store from a crash");

    NuboLocalSave restarted;
    EXPECT_EQ(restarted.getInt("value"), 7);
    // This write uses the temporary name again, replacing the leftover, and no temporary file
    // remains afterwards.
    restarted.setInt("other", 8);
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_EQ(NuboLocalSave().getInt("value"), 7);
}

// The unreadable file is moved aside, so the next save cannot make its loss permanent.
TEST_F(NuboLocalSaveTest, AnUnreadableFileStartsEmptyAndIsKeptAside) {
    const std::string container = NuboFile::EncryptDESChecked("a:1;", "QT_MORSE");
    struct Case {
        const char* name;
        std::string content;
        const char* key;
    };
    // The first four cases fail at decryption, among them an intact container read with another
    // password. The last two decrypt properly and fail as records, both after a readable "a:1;".
    const Case cases[] = {
        {"truncated", container.substr(0, container.size() - 8), "QT_MORSE"},
        {"plain record text", "a:1;", "QT_MORSE"},
        {"empty", "", "QT_MORSE"},
        {"another password", container, "OTHER_PW"},
        {"not a record", NuboFile::EncryptDESChecked("a:1;b:not a value;", "QT_MORSE"), "QT_MORSE"},
        {"unbalanced record", NuboFile::EncryptDESChecked("a:1;b:{x:[{];c:2;", "QT_MORSE"), "QT_MORSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NuboLocalSave::encrypt_key = c.key;
        // File and key must be set before the store is constructed, because the constructor does
        // the loading.
        writeText(file(), c.content);
        LogCapture log;
        NuboLocalSave save;
        EXPECT_TRUE(log.contains("load file  error:" + file().string()));
        // For the malformed records this shows that entries read before the error are dropped too,
        // not kept as a partial store.
        EXPECT_FALSE(save.hasKey("a"));

        const fs::path aside = file().string() + NuboLocalSave::unreadableSuffix;
        EXPECT_EQ(readText(aside), c.content);
        save.setInt("b", 2);
        EXPECT_EQ(NuboLocalSave().getInt("b"), 2);
        // The following save goes to "NLS.bin" and must not touch the copy set aside.
        EXPECT_EQ(readText(aside), c.content);
    }
}

TEST_F(NuboLocalSaveTest, InstanceIsTheStoreOfTheCurrentDataFolder) {
    const fs::path other = root / "other";
    NuboLocalSave::Instance().setBool("LocalFileGetState", true);
    NuboLocalSave::Instance().setInt("gone", 1);
    NuboLocalSave::Instance().deleteKey("gone"); // pending until the store is left

    // The change of path takes effect at the next Instance() call, which moves to the other
    // folder's store. The test asks for Instance() each time and keeps no reference across the
    // change.
    engine::Paths::SetPersistentDataPath(other.string());
    EXPECT_EQ(NuboLocalSave::Instance().filePath(), (other / "NLS.bin").string());
    EXPECT_FALSE(NuboLocalSave::Instance().hasKey("LocalFileGetState"));

    engine::Paths::SetPersistentDataPath(root.string());
    EXPECT_TRUE(NuboLocalSave::Instance().getBool("LocalFileGetState"));
    // Leaving the first store wrote its pending deletion, so the entry stays gone after coming
    // back.
    EXPECT_FALSE(NuboLocalSave::Instance().hasKey("gone"));
}

} // namespace
