/*
 * Tests the SQLite index of products, model files and settings by calling the DBFileManager
 * singleton and then reading the database file over a separate read-only connection. SetAppDBPath
 * comes first in each test: it opens, copies or creates the file and fills the in-memory mirrors,
 * and a second call reloads those mirrors from disk. Comparing the mirrors with the rows on disk
 * shows which operations touch both and which only the table. The fixture also collects log lines,
 * since failures are reported there and not by exceptions.
 */
#include "session/DBFileManager.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"
#include "tests/support/Harness.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using app::DBFile;
using app::DBFileManager;
using app::DBProduct;
using testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The manager is a process-wide singleton, so what it loaded for one test is still there when the
// next begins; pointing it at this test's own path is what separates them.
class DBFileManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // SQLite creates a missing database file but not its folder, so the folder has to exist
        // before Package opens model.db in it.
        std::filesystem::create_directories(assets);
        engine::Paths::SetStreamingAssetsPath(assets.string());
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed. An error line lands in both lists.
        previousSink = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
            log.emplace_back(line);
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Debug::SetSink(previousSink);
        engine::Paths::SetStreamingAssetsPath("");
    }

    // The packaged database, as the app ships it.
    void Package(const std::vector<std::string>& statements) {
        // The connection is local and closes on return, so the packaged file is complete by the
        // time the manager copies it.
        SQLite::Database db((assets / "model.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const std::string& sql : statements)
            db.exec(sql);
    }

    // Opens a fresh connection per call and so sees what is stored on disk, not the manager's
    // mirrors. Values are read as text: an integer 10 compares as "10".
    Rows Query(const std::string& sql) const {
        SQLite::Database db(dbPath, SQLite::OPEN_READONLY);
        SQLite::Statement statement(db, sql);
        Rows rows;
        while (statement.executeStep()) {
            rows.emplace_back();
            for (int i = 0; i < statement.getColumnCount(); ++i)
                rows.back().push_back(statement.getColumn(i).getString());
        }
        return rows;
    }

    bool Logged(std::string_view text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Declaration order matters: assets and dbPath are built from the harness's data folder, so
    // the harness must be constructed before them.
    test::Harness harness;
    std::filesystem::path assets = harness.dataFolder() / "assets";
    std::string dbPath = (harness.dataFolder() / "model.db").string();
    DBFileManager& manager = DBFileManager::GetSingle();
    engine::Debug::Sink previousSink;
    std::vector<std::string> log;
    std::vector<std::string> errors;
};

TEST_F(DBFileManagerTest, WithoutAPackagedFileTheIndexIsCreatedWithAllThreeTables) {
    manager.SetAppDBPath(dbPath);
    EXPECT_TRUE(manager.CheckFileDBExist());
    EXPECT_EQ(manager.appDBPath(), dbPath);
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Rows{{"FileModel"}, {"Products"}, {"TSet"}}));
    // group_concat folds the column names into one row, so a single comparison checks both the
    // names and their order.
    EXPECT_EQ(Query("SELECT group_concat(name) FROM pragma_table_info('Products')"),
              (Rows{{"Name,UseTime,UseCount,Option1,Option2,Option3,Option4,Option5"}}));
    EXPECT_EQ(Query("SELECT group_concat(name) FROM pragma_table_info('FileModel')"),
              (Rows{{"Name,Size,ProductName"}}));
    EXPECT_EQ(Query("SELECT group_concat(name) FROM pragma_table_info('TSet')"), (Rows{{"Key,Value"}}));
    EXPECT_TRUE(manager.DBProducts().empty());
    EXPECT_TRUE(manager.DBFiles().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBFileManagerTest, ThePackagedFileIsCopiedCompletedAndMirrored) {
    // The package has only the FileModel table, so Products and TSet must be added to the copy. It
    // also repeats a.obj, which gives three rows but only two distinct names.
    Package(
        {"CREATE TABLE FileModel (Name TEXT, Size INTEGER, ProductName TEXT)",
         "INSERT INTO FileModel VALUES ('a.obj', 10, 'p1,p2'), ('a.obj', 99, 'later'), ('b.obj', 5, '')"});
    manager.SetAppDBPath(dbPath);
    EXPECT_TRUE(Logged("CreateDataSource"));
    EXPECT_TRUE(Logged("CopyEnd"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('Products', 'TSet')"), (Rows{{"2"}}));

    ASSERT_EQ(manager.DBFiles().size(), 2u);
    const DBFile* a = manager.GetFileModelByName("a.obj");
    ASSERT_NE(a, nullptr); // the first row of a name wins
    EXPECT_EQ(a->Size, 10);
    EXPECT_THAT(a->ProductName, ElementsAre("p1", "p2"));
    // Splitting an empty text gives a list with one empty string, not an empty list.
    EXPECT_THAT(manager.GetFileModelByName("b.obj")->ProductName, ElementsAre(""));
    EXPECT_EQ(manager.GetFileModelByName("c.obj"), nullptr);

    // Gone while running: the next operation copies the package again, the mirrors stay.
    std::filesystem::remove(dbPath);
    manager.AddProduct({"p1", "1700000000000", 1});
    // All three rows are back, the repeated a.obj included, which shows that the file came from
    // the package and was not rebuilt from the two-entry mirror.
    EXPECT_EQ(Query("SELECT Name, Size FROM FileModel ORDER BY rowid"),
              (Rows{{"a.obj", "10"}, {"a.obj", "99"}, {"b.obj", "5"}}));
    EXPECT_EQ(Query("SELECT Name FROM Products"), (Rows{{"p1"}}));
    EXPECT_EQ(manager.DBFiles().size(), 2u);
}

TEST_F(DBFileManagerTest, ProductRowsAreWrittenAndTheMirrorIsLeftToTheCaller) {
    manager.SetAppDBPath(dbPath);
    // An update that matches no row inserts nothing.
    manager.UpdateProduct({"absent", "1", 1});
    EXPECT_TRUE(Query("SELECT * FROM Products").empty());

    manager.AddProduct({"p1", "1700000000000", 1});
    // AddProduct writes only the table; a lookup finds the product after the caller has updated
    // the mirror or reloaded it.
    EXPECT_EQ(manager.GetProductByName("p1"), nullptr);
    EXPECT_EQ(Query("SELECT * FROM Products"), (Rows{{"p1", "1700000000000", "1", "", "", "", "", ""}}));
    manager.UpdateProduct({"p1", "1700000009999", 2});
    manager.AddProduct({"p1", "1", 7}); // a duplicate row: the mirror keeps the first

    // The reload meets two p1 rows, the updated one with count 2 and the later one with count 7.
    // The first row fills the mirror, so the count below is 2.
    manager.SetAppDBPath(dbPath);
    const DBProduct* loaded = manager.GetProductByName("p1");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->UseTime, "1700000009999");
    EXPECT_EQ(loaded->UseCount, 2);

    // Deleting goes by name: it removes the mirror entry and both p1 rows.
    manager.DeleteProductByName("p1");
    EXPECT_EQ(manager.GetProductByName("p1"), nullptr);
    EXPECT_TRUE(Query("SELECT * FROM Products").empty());
}

TEST_F(DBFileManagerTest, FileRowsJoinTheirProductIdsWithoutATrailingComma) {
    manager.SetAppDBPath(dbPath);
    // Unlike AddProduct, this also updates the mirror, so the lookup below works without a reload.
    // The second call finds the name taken and leaves size 1234 in place.
    manager.AddFileModel({"m.obj", 1234, {"p1", "p2", "p3"}});
    manager.AddFileModel({"m.obj", 1, {"other"}}); // ignored: no second row
    EXPECT_EQ(manager.GetFileModelByName("m.obj")->Size, 1234);
    EXPECT_EQ(Query("SELECT * FROM FileModel"), (Rows{{"m.obj", "1234", "p1,p2,p3"}}));

    // Empty ids at the end leave no commas behind: {"p1", "", ""} is stored as "p1", not "p1,,".
    manager.UpdateFileModel({"m.obj", 2000, {"p1", "", ""}});
    EXPECT_EQ(Query("SELECT * FROM FileModel"), (Rows{{"m.obj", "2000", "p1"}}));

    manager.DeleteFileModelByName("m.obj");
    EXPECT_EQ(manager.GetFileModelByName("m.obj"), nullptr);
    EXPECT_TRUE(Query("SELECT * FROM FileModel").empty());
}

TEST_F(DBFileManagerTest, GetSetValueInsertsAMissingKeyOnce) {
    manager.SetAppDBPath(dbPath);
    // Reading has a side effect: a missing key gives "" and is inserted with an empty value. The
    // second read finds that row, so the count stays at 1.
    EXPECT_EQ(manager.GetSetValue("Search"), "");
    EXPECT_EQ(Query("SELECT * FROM TSet"), (Rows{{"Search", ""}}));
    EXPECT_EQ(manager.GetSetValue("Search"), "");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM TSet"), (Rows{{"1"}}));

    // After the attempt to add the key again, a read still gives the updated value of the first
    // row.
    manager.UpdateSetValue("Search", "sofa,lamp");
    manager.AddSetValue("Search", "second row");
    EXPECT_EQ(manager.GetSetValue("Search"), "sofa,lamp");
}

TEST_F(DBFileManagerTest, TextsThatLookLikeSqlAreStoredAndFoundUnchanged) {
    manager.SetAppDBPath(dbPath);
    // The texts hold quotes, a statement end and LIKE wildcards. Pasted unescaped into a
    // statement, the first would break it and the second could end it early.
    for (const std::string text : {"a'b\"c", "x'); DROP TABLE Products; --", "%_?"}) {
        SCOPED_TRACE(text);
        manager.AddProduct({text, "1", 1});
        manager.UpdateProduct({text, "2", 3});
        manager.AddFileModel({text, 1, {text}});
        manager.AddSetValue(text, text);

        // The reload makes the lookups below compare values that went to disk and back, not the
        // ones just passed in.
        manager.SetAppDBPath(dbPath);
        ASSERT_NE(manager.GetProductByName(text), nullptr);
        EXPECT_EQ(manager.GetProductByName(text)->UseCount, 3);
        ASSERT_NE(manager.GetFileModelByName(text), nullptr);
        EXPECT_THAT(manager.GetFileModelByName(text)->ProductName, ElementsAre(text));
        EXPECT_EQ(manager.GetSetValue(text), text);

        manager.DeleteProductByName(text);
        manager.DeleteFileModelByName(text);
        EXPECT_TRUE(Query("SELECT * FROM Products").empty());
        EXPECT_TRUE(Query("SELECT * FROM FileModel").empty());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBFileManagerTest, ACorruptFileGivesAClearErrorAndIsLeftAsItWas) {
    // A run of x characters lacks the header that SQLite requires, so the file is refused as a
    // database although it exists and is not empty.
    const std::string garbage(4096, 'x');
    std::ofstream(dbPath, std::ios::binary) << garbage;

    manager.SetAppDBPath(dbPath);
    EXPECT_TRUE(manager.DBProducts().empty());
    EXPECT_EQ(manager.GetSetValue("Search"), "");
    manager.AddProduct({"p1", "1", 1});
    manager.AddFileModel({"m.obj", 1, {"p1"}});
    // The calls above return empty results or do nothing instead of throwing. The first error has
    // to name the file and the failed open, so later follow-up errors cannot hide the cause.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.front(), testing::HasSubstr("model.db"));
    EXPECT_THAT(errors.front(), testing::HasSubstr("open failed"));

    // The byte-for-byte comparison shows that a file which cannot be opened is neither recreated
    // nor overwritten, even after attempts to write.
    std::ifstream in(dbPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

} // namespace
