/*
 * Checks the store for model files, local data and logs under the data folder: which names it
 * accepts, when it overwrites, how it walks folders and what survives a killed writer. The static
 * calls work on the folder alone. The calls through the manager add the models held in memory and
 * the index of file and product rows. Model reads answer through callbacks, some at once and some
 * later, so the tests drive the harness until the answers are in.
 */
#include "session/ResourceManager.h"

#include "engine/core/SceneObject.h"
#include "session/ProductItemData.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/KilledWriter.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using app::ResourceManager;

// The harness is a member, so the data folder is there before SetUp creates the component. The
// manager belongs to its scene object and is not deleted here.
class ResourceManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        manager = engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
    }
    std::filesystem::path Data() const { return run.dataFolder() / "data"; }

    test::Harness run;
    ResourceManager* manager = nullptr;
};

// The refused names are an empty one, two that climb out with "..", an absolute path, one with a
// backslash and one with a zero byte. Each call reports refusal in its own way: false, empty text
// or, for WriteFile, nothing at all.
TEST_F(ResourceManagerTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    session_test::WriteFile(run.dataFolder() / "outside.txt", "secret");
    // The last name is built with an explicit length of 3. Without it the string would end at the
    // zero byte and become the acceptable name "a".
    for (const std::string& name : std::vector<std::string>{"", "../outside.txt", "a/../../outside.txt",
                                                            (run.dataFolder() / "outside.txt").string(),
                                                            "a\\b.txt", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ResourceManager::CheckFile(name));
        EXPECT_EQ(ResourceManager::ReadFile(name), "");
        EXPECT_FALSE(ResourceManager::WriteLocalData(name, "x"));
        ResourceManager::WriteFile(name, "x");
        EXPECT_FALSE(ResourceManager::DeleteFile(name));
    }
    EXPECT_TRUE(std::filesystem::exists(run.dataFolder() / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(run.dataFolder() / "x"));

    // A name with folders stays inside and gets its folders.
    ResourceManager::WriteFile("models/2024/a.obj", "first");
    EXPECT_TRUE(ResourceManager::CheckFile("models/2024/a.obj"));
    EXPECT_EQ(ResourceManager::ReadFile("models/2024/a.obj"), "first");
}

TEST_F(ResourceManagerTest, ModelFilesAreNeverOverwrittenAndMemoryComesFirst) {
    // GetFile answers "err" for a file that is neither in memory nor on disk, whereas ReadFile
    // answers with empty text.
    EXPECT_EQ(manager->GetFile("a.obj"), "err");
    ResourceManager::WriteFile("a.obj", "first");
    ResourceManager::WriteFile("a.obj", "second");
    EXPECT_EQ(manager->GetFile("a.obj"), "first");
    manager->MOBJFiles["a.obj"] = "in memory";
    EXPECT_EQ(manager->GetFile("a.obj"), "in memory");

    // Local data follows the opposite rule to model files: the second write replaces the first.
    EXPECT_TRUE(ResourceManager::WriteLocalData("u1", "draft 1"));
    EXPECT_TRUE(ResourceManager::WriteLocalData("u1", "draft 2"));
    EXPECT_EQ(ResourceManager::ReadFile("u1"), "draft 2");
    EXPECT_TRUE(ResourceManager::DeleteFile("u1"));
    EXPECT_TRUE(ResourceManager::DeleteFile("u1")) << "a missing file is no failure";
    EXPECT_FALSE(ResourceManager::CheckFile("u1"));
}

// A writer killed mid-file leaves each cache file whole or absent, and the next start clears
// what the killed write left behind.
TEST_F(ResourceManagerTest, AKilledCacheWriterLeavesNoTornModel) {
    // One mebibyte, 1,048,576 bytes, makes each write long enough for a kill to land in the middle
    // of it.
    const std::string model(1 << 20, 'v');
    for (int round = 0; round < 6; ++round)
        ASSERT_TRUE(test::KillWhileWriting(
            [&](long i) {
                // Round and counter together give every write a new name. A repeated name would
                // write nothing, since WriteFile keeps an existing file.
                ResourceManager::WriteFile(
                    "cache/" + std::to_string(round) + "-" + std::to_string(i) + ".obj", model);
            },
            round * 900));
    // Creating the component again plays the part of the next start. It has to happen before the
    // folder is walked, because leftovers of a killed write would fail the checks on extension and
    // size.
    engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
    for (const auto& entry : std::filesystem::directory_iterator(Data() / "cache")) {
        EXPECT_EQ(entry.path().extension(), ".obj") << entry.path();
        EXPECT_EQ(std::filesystem::file_size(entry.path()), model.size()) << entry.path();
    }
}

TEST_F(ResourceManagerTest, DatedLogEntriesAreStampedAndSeparatedByAnEmptyLine) {
    ResourceManager::WriteLog("httplog", "{\"id\":\"1\"}");
    ResourceManager::WriteLog("httplog", "second");
    EXPECT_EQ(session_test::LogMessages("httplog"), (std::vector<std::string>{"{\"id\":\"1\"}", "second"}));
    const std::string file = Nubo::Utils::DateTime::Now().ToString("yyyyMMdd") + ".txt";
    const std::string text = ResourceManager::ReadFile("log/httplog/" + file);
    // An entry is a stamp of 14 characters, a colon, the message and an empty line. The first
    // stamp is skipped, and the second is cut out of the text itself because its time is not known
    // in advance.
    EXPECT_EQ(text.substr(14),
              ":{\"id\":\"1\"}\n\n" + text.substr(text.find("\n\n") + 2, 14) + ":second\n\n");
    EXPECT_EQ(ResourceManager::ReadAllFile("log/httplog").count(file), 1u);
    EXPECT_TRUE(ResourceManager::ReadAllFile("log/nothing").empty());
}

TEST_F(ResourceManagerTest, FolderWalksNameFilesWithoutTheirExtension) {
    for (const char* name : {"20250101.txt", "keep.json", "a.txt.txt", "noext"})
        session_test::WriteFile(Data() / "log" / "x" / name, "x");
    session_test::WriteFile(Data() / "log" / "y" / "z.txt", "x");
    std::vector<std::pair<std::string, std::string>> seen;
    // Returning true asks for the file to be deleted, so the .txt files go and the others stay.
    // "a.txt.txt" is reported as "a", not as "a.txt".
    ResourceManager::CheckAllFile("log/x", [&](const std::string& name, const std::string& extension) {
        seen.emplace_back(name, extension);
        return extension == ".txt";
    });
    // Directory order is unspecified, so the results are sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"20250101", ".txt"}, {"a", ".txt"}, {"keep", ".json"}, {"noext", ""}}));
    EXPECT_FALSE(ResourceManager::CheckFile("log/x/20250101.txt"));
    EXPECT_TRUE(ResourceManager::CheckFile("log/x/keep.json"));
    // keep.json is still in the folder, so the count of 0 shows that ReadAllFile passes over it.
    EXPECT_EQ(ResourceManager::ReadAllFile("log/x").size(), 0u);

    std::vector<std::string> folders = ResourceManager::GetAllFolder("log").value();
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"x", "y"}));
    // A missing folder gives nullopt, which a caller can tell apart from a folder without
    // subfolders.
    EXPECT_EQ(ResourceManager::GetAllFolder("nothing"), std::nullopt);
}

// The hour of now plays no part: from 12 March, 2 March is 10 days back. A later date counts as 0.
// Text that is no real date, such as 30 February, gives INT_MAX and so exceeds any age limit.
TEST_F(ResourceManagerTest, DaysCountFromMidnightAndNonDatesCountAsAncient) {
    const Nubo::Utils::DateTime now = Nubo::Utils::DateTime::FromParts(2025, 3, 12, 10);
    const struct {
        const char* name;
        int days;
    } cases[] = {{"20250312", 0},       {"20250302", 10},     {"20250301", 11},      {"20250313", 0},
                 {"20250230", INT_MAX}, {"2025031", INT_MAX}, {"notadate", INT_MAX}, {"", INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(ResourceManager::SubtractDays(c.name, now), c.days) << c.name;
}

TEST_F(ResourceManagerTest, LocalModelReadsDecompressAndRecordTheUser) {
    // "hello world, hello world" in the server's compressed form.
    ResourceManager::WriteFile("m.obj", "BYUwNmD2AEDukCcwBMA01QRvJyg=");
    ResourceManager::WriteFile("bad.obj", "not*base64");
    app::ProductItemData product;
    product.id = "p1";
    std::vector<std::string> answers;
    const auto keep = [&](std::string text) { answers.push_back(std::move(text)); };
    manager->GetLocalFileWWW("m.obj", keep, &product);
    manager->GetLocalFileWWW("bad.obj", keep, nullptr);
    manager->GetLocalFileWWW("missing.obj", keep, &product);
    EXPECT_EQ(answers, std::vector<std::string>{""}) << "a missing file answers at once";
    ASSERT_TRUE(run.RunUntilReal([&] { return answers.size() == 3; }));
    // The two pending reads may finish in either order. The undecodable file answers with empty
    // text, so joining both answers gives the same result each way.
    EXPECT_EQ(answers[1] + answers[2], "hello world, hello world");

    const app::DBFile* row = manager->GetFileModelByName("m.obj");
    ASSERT_NE(row, nullptr);
    // Size is the length of the stored, compressed text, 28 characters, and not the 24 of the
    // decompressed model. Reads that fail leave no row behind.
    EXPECT_EQ(row->Size, 28);
    EXPECT_EQ(row->ProductName, std::vector<std::string>{"p1"});
    EXPECT_EQ(manager->GetFileModelByName("bad.obj"), nullptr);
    EXPECT_EQ(manager->GetFileModelByName("missing.obj"), nullptr);

    manager->MOBJFiles["m.obj"] = "cached";
    answers.clear();
    manager->GetLocalFileWWW("m.obj", keep, nullptr);
    EXPECT_TRUE(answers.empty()) << "a memory hit answers in the next frame";
    run.Frame();
    EXPECT_EQ(answers, std::vector<std::string>{"cached"});
}

// Updating an unknown product does not create it, and adding a known one changes nothing: UseCount
// stays 1 and does not become 7.
TEST_F(ResourceManagerTest, ProductRowsAreAddedOnceAndUpdatedOnlyWhenKnown) {
    manager->UpdateProduct({"p1", "5", 5});
    EXPECT_FALSE(manager->CheckProduct("p1"));
    manager->AddProduct({"p1", "100", 1});
    manager->AddProduct({"p1", "200", 7});
    ASSERT_TRUE(manager->CheckProduct("p1"));
    app::DBProduct* row = manager->GetProductByName("p1");
    EXPECT_EQ(row->UseCount, 1);
    row->UseCount = 2;
    manager->UpdateProduct(*row);

    // The index reloaded from disk holds what was written.
    app::DBFileManager::GetSingle().SetAppDBPath(ResourceManager::appDBPath());
    EXPECT_EQ(manager->GetProductByName("p1")->UseCount, 2);
    EXPECT_EQ(manager->MProducts, &app::DBFileManager::GetSingle().DBProducts());
}

} // namespace
