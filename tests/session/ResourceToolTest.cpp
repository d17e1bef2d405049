#include "session/ResourceTool.h"

#include "engine/render/Texture2D.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "session/OBJFILE.h"
#include "session/ResourceManager.h"
#include "tests/session/SessionFixture.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace {

using namespace app;
using session_test::Json;

// A file cache and a file server holding "a.obj" (the compressed form of "hello world, hello world")
// and one picture, with descriptions answered by the channel.
class ResourceToolTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        served = harness().dataFolder() / "served";
        session_test::WriteFile(served / "a.obj", "BYUwNmD2AEDukCcwBMA01QRvJyg=");
        session_test::WriteFile(served / "p.jpg", session_test::Jpeg(4, 2));
        server.ServeFolder("/files/", served);
        server.ServeDescriptions(served);
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        DataManager::loadingHttp() = server.Address() + "/files/";
        cache = engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
    }
    // The download address is shared state that outlives the fixture. Left alone, it would send
    // later tests to the address of a server destroyed with this one.
    void TearDown() override {
        DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate();
        SessionTest::TearDown();
    }
    // The key the agent answers with, waiting for it.
    std::string Get(const std::string& file, ResourceType kind, int width, int height, int size,
                    const ProductItemData* record = nullptr, const Json* tag = nullptr) {
        // The optional tells "no answer yet" from an answer whose key is empty. A wait that runs
        // out fails the expectation and yields an empty text.
        std::optional<std::string> key;
        ResourceTool::Create("t")->GetResource(
            file, kind, [&](const std::string& k) { key = k; }, width, height, size, record, tag);
        EXPECT_TRUE(Until([&] { return key.has_value(); }));
        return key.value_or("");
    }
    std::vector<std::string> Fetched() const { return server.Fetched(); }
    // Counts exact path matches, so a picture asked for with a size suffix, such as
    // "/files/p.jpg/size/500", does not count as "/files/p.jpg".
    long Fetches(const std::string& path) const {
        // One local copy, so that begin and end belong to the same vector.
        const std::vector<std::string> fetched = server.Fetched();
        return std::count(fetched.begin(), fetched.end(), path);
    }

    std::filesystem::path served;
    ResourceManager* cache = nullptr;
};

TEST_F(ResourceToolTest, ModelFilesComeFromMemoryDiskOrServerAndAreDownloadedOnce) {
    ProductItemData product;
    product.id = "p1";
    EXPECT_EQ(Get("a.obj", ResourceType::OBJ, 0, 0, 500, &product), "a.obj");
    EXPECT_EQ(cache->MOBJFiles.at("a.obj"), "hello world, hello world");
    // Memory holds the expanded text while the disk holds the compressed body, so a read from disk
    // has to expand it again.
    EXPECT_EQ(ResourceManager::ReadFile("a.obj"), "BYUwNmD2AEDukCcwBMA01QRvJyg=") << "kept as sent";
    // The id comes from the record handed to Get; the file model remembers which product used the
    // file.
    EXPECT_EQ(cache->GetFileModelByName("a.obj")->ProductName, std::vector<std::string>{"p1"});

    // In memory: answered before GetResource returns, the agent gone.
    bool answered = false;
    ResourceTool::Create("again")->GetResource(
        "a.obj", ResourceType::OBJ, [&](const std::string&) { answered = true; }, 0, 0, 500, nullptr,
        nullptr);
    EXPECT_TRUE(answered);
    // On disk only: read back without a download.
    cache->MOBJFiles.clear();
    EXPECT_EQ(Get("a.obj", ResourceType::OBJ, 0, 0, 500), "a.obj");
    EXPECT_EQ(cache->MOBJFiles.at("a.obj"), "hello world, hello world");
    // Three requests, one fetch: the first downloads, the second is answered from memory and the
    // third from disk.
    EXPECT_EQ(Fetches("/files/a.obj"), 1);

    // A failed download answers with the empty text and caches nothing on disk.
    EXPECT_EQ(Get("../missing.obj", ResourceType::OBJ, 0, 0, 500), "../missing.obj");
    // The failed name still gets an entry, so at() does not throw here, and the callback still
    // receives the name. A caller has to look at the text to learn that nothing came.
    EXPECT_EQ(cache->MOBJFiles.at("../missing.obj"), "");
    // This is where "../" leads when the name is joined to the "data" folder inside the harness
    // folder.
    EXPECT_FALSE(std::filesystem::exists(harness().dataFolder() / "missing.obj"));
}

TEST_F(ResourceToolTest, PictureKeysNameTheRequestOrTheCallersSaveKey) {
    // The key is file_width_height_size built from the requested numbers, so width 250, height 0
    // and size 500 give "p.jpg_250_0_500".
    EXPECT_EQ(Get("p.jpg", ResourceType::ImageZip, 250, 0, 500), "p.jpg_250_0_500");
    EXPECT_EQ(Fetched().back(), "/files/p.jpg/size/500") << "asked by size unless both sides are given";
    EXPECT_EQ(Get("p.jpg", ResourceType::ImageZip, 250, 250, 500), "p.jpg_250_250_500");
    EXPECT_EQ(Fetched().back(), "/files/p.jpg/height/250/width/250");
    // The Image kind asks for the plain file and leaves the numbers out of the path, though they
    // still go into the key.
    EXPECT_EQ(Get("p.jpg", ResourceType::Image, 0, 0, 500), "p.jpg_0_0_500");
    EXPECT_EQ(Fetched().back(), "/files/p.jpg");
    // Width 4 is that of the served picture; the zeros in the key describe the request and not the
    // result.
    EXPECT_EQ(cache->MTextures.at("p.jpg_0_0_500")->width(), 4);

    // A save key replaces the whole built key, sizes included. The 220 x 220 request stores the
    // picture as "p1", and the 250 x 250 request gets that same picture, so callers sharing a save
    // key must accept whichever size came first.
    const Json tag = {{"save_key", "p1"}};
    const std::size_t before = Fetched().size();
    EXPECT_EQ(Get("p.jpg", ResourceType::ImageZip, 220, 220, 500, nullptr, &tag), "p1");
    EXPECT_EQ(Get("p.jpg", ResourceType::ImageZip, 250, 250, 500, nullptr, &tag), "p1");
    EXPECT_EQ(Fetched().size(), before + 1) << "the second answered from memory";

    EXPECT_EQ(Get("none.jpg", ResourceType::ImageZip, 0, 0, 512), "none.jpg_0_0_512");
    // Unlike a failed model file, a failed picture adds nothing to the map, yet the callback still
    // gets its key and the waiting caller is released.
    EXPECT_FALSE(cache->MTextures.contains("none.jpg_0_0_512")) << "a failed picture leaves no entry";
}

TEST_F(ResourceToolTest, DescriptionsFillACopyAndFinishOnce) {
    // For a "sku" the units lie directly under obj_files. The next description has a size but no
    // units, so its record ends with an empty list and no log entry is expected.
    session_test::WriteFile(served / "s1.json",
                            Json{{"obj_files", {{"a", {{"obj_file", {{"src_file", "a.obj"}}}}}}},
                                 {"size", {{"x", 10}, {"y", 20}, {"z", 30}}}}
                                .dump());
    session_test::WriteFile(served / "s2.json", Json{{"size", {{"x", 10}, {"y", 20}, {"z", 30}}}}.dump());
    // For an "spu" the units lie one level deeper, under a platform's own units.
    session_test::WriteFile(
        served / "u1.json",
        Json{{"platforms", {{"p", {{"units", {{"a", {{"obj_file", {{"src_file", "a.obj"}}}}}}}}}}},
             {"order", {{"colour", "oak"}}}}
            .dump());
    const struct {
        const char* id;
        const char* type;
        std::size_t units;
        bool logged;
    } cases[] = {{"s1", "sku", 1, true}, {"s2", "sku", 0, false}, {"u1", "spu", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ProductItemData record;
        record.id = c.id;
        record.type = c.type;
        int finished = 0;
        std::optional<ProductItemData> filled;
        // The cases share one run and one dated log, so the entries are counted relative to what
        // earlier cases wrote.
        const std::size_t logged = session_test::LogMessages("httplog").size();
        EXPECT_TRUE(
            ResourceTool::Create("getinfo_" + record.id)->GetProductInfo(record, [&](ProductItemData& p) {
                ++finished;
                filled = p;
            }));
        ASSERT_TRUE(Until([&] { return finished > 0; }));
        // Waiting stops at the first finish, so a second call could still be on its way. This
        // extra time lets it arrive and spoil the count of 1.
        Settle();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(filled->OBJFILES->size(), c.units);
        EXPECT_EQ(session_test::LogMessages("httplog").size(), logged + (c.logged ? 1 : 0));
    }
    ProductItemData other;
    // A type other than the two above is refused through the return value, without waiting for a
    // callback.
    other.type = "set";
    EXPECT_FALSE(ResourceTool::Create("getinfo_")->GetProductInfo(other, [](ProductItemData&) {}));
}

TEST_F(ResourceToolTest, PreDownloadFetchesEachFileOnceAndCountsProgress) {
    ProductItemData record;
    record.id = "p1";
    record.type = "sku";
    // Two units share this description, giving four file references to two files. Progress still
    // runs to a total of 2, and each file is fetched once.
    const Json unit = {{"obj_file", {{"src_file", "a.obj"}, {"default_pic", "p.jpg"}}}};
    record.OBJFILES->push_back(std::make_shared<OBJFILE>(unit));
    record.OBJFILES->push_back(std::make_shared<OBJFILE>(unit));
    std::vector<std::pair<int, int>> progress;
    bool finished = false;
    record.DownFile([&](int done, int total) { progress.emplace_back(done, total); },
                    [&] { finished = true; });
    ASSERT_TRUE(Until([&] { return finished; }));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(Fetches("/files/a.obj"), 1);
    EXPECT_EQ(Fetches("/files/p.jpg"), 1);
    // Both units belong to "p1", and the id is listed once, not once per unit.
    EXPECT_EQ(cache->GetFileModelByName("a.obj")->ProductName, std::vector<std::string>{"p1"});

    // With no units there is no progress to report, so an empty progress callback is passed; the
    // finish callback must still come, within one frame.
    ProductItemData empty;
    bool emptyFinished = false;
    empty.DownFile({}, [&] { emptyFinished = true; });
    harness().Frame();
    EXPECT_TRUE(emptyFinished);
}

TEST_F(ResourceToolTest, LocalReadsAnswerWithTextOrPictureAndKeepTheAgent) {
    const std::string folder = "file://" + served.string() + "/";
    ResourceTool* agent = ResourceTool::Create("local");
    std::vector<std::variant<std::string, ResourceTool::Picture>> answers;
    // Starts one read on the shared agent and waits until the answer list has grown, which keeps
    // the answers in the order of the calls. The name and key must come back unchanged.
    const auto read = [&](const std::string& file, ResourceType kind) {
        const std::size_t before = answers.size();
        agent->StartRoutine(
            agent->IDownLocalObj(folder + file, file, "key", kind,
                                 [&](const std::string& name, const std::string& key, auto loaded) {
                                     EXPECT_EQ(name, file);
                                     EXPECT_EQ(key, "key");
                                     answers.push_back(std::move(loaded));
                                 }));
        EXPECT_TRUE(Until([&] { return answers.size() > before; })) << file;
    };
    read("a.obj", ResourceType::OBJ);
    read("p.jpg", ResourceType::Image);
    read("missing.jpg", ResourceType::ImageZip); // errors are not looked at: no picture
    ASSERT_EQ(answers.size(), 3u);
    // The kind decides which alternative the variant holds, text for OBJ and a picture for the
    // image kinds; std::get throws on the wrong one. The missing file still answers, with a null
    // picture.
    EXPECT_EQ(std::get<std::string>(answers[0]), "BYUwNmD2AEDukCcwBMA01QRvJyg=") << "the body as it lies";
    ASSERT_TRUE(std::get<ResourceTool::Picture>(answers[1]));
    EXPECT_EQ(std::get<ResourceTool::Picture>(answers[1])->width(), 4);
    EXPECT_FALSE(std::get<ResourceTool::Picture>(answers[2]));
    harness().Frame();
    EXPECT_TRUE(engine::Ref<ResourceTool>(agent)) << "the agent stays";
    EXPECT_TRUE(cache->MOBJFiles.empty()) << "nothing is cached";
}

TEST_F(ResourceToolTest, TheTestPictureCheckKeepsOnlyTheLatestPicture) {
    // The address is static and shared beyond this fixture, so the old value is put by.
    const std::string saved = ResourceManager::testAPIAddress;
    ResourceManager::testAPIAddress = server.Address() + "/files/p.jpg";
    // The second run starts with the first run's picture in the list, so a size of 1 afterwards
    // shows that it was replaced and not added to.
    for (int run = 0; run < 2; ++run) {
        cache->TestAPI();
        EXPECT_TRUE(cache->Textures.empty()) << "emptied when the check starts";
        ASSERT_TRUE(Until([&] { return !cache->Textures.empty(); }));
        EXPECT_EQ(cache->Textures.size(), 1u);
        EXPECT_EQ(cache->Textures[0]->width(), 4);
    }
    ResourceManager::testAPIAddress = saved;
}

TEST(ResourceToolImageTest, KindsAreToldByTheirSignature) {
    using namespace std::string_literals;
    // Pads short texts with zeros to ten bytes, the least length that is recognised: "BM" padded
    // to ten is a BMP, while the same start in nine bytes is no picture.
    const auto bytes = [](std::string text) {
        text.resize(std::max<std::size_t>(text.size(), 10), '\0');
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    // The s suffix keeps the zero byte inside the JPG texts, where a plain literal would end.
    // "Exif" stands in a literal of its own because its E is a hex digit and would otherwise join
    // the \x10 escape.
    const struct {
        std::vector<std::uint8_t> data;
        std::optional<std::string> kind;
    } cases[] = {
        {bytes("GIF89a"), "GIF"},
        {bytes("\x89PNG\r\n\x1a\n"), "PNG"},
        {bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF"s), "JPG"},
        {bytes("BM"), "BMP"},
        {bytes("GIPNG"), std::nullopt}, // "PNG" starts at byte 1 only
        {bytes("\xFF\xD8\xFF\xE1\x00\x10"
               "Exif"s),
         std::nullopt},
        {std::vector<std::uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0}, std::nullopt}, // nine bytes
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceTool::IsImage(c.data), c.kind) << std::string(c.data.begin(), c.data.end());
}

} // namespace
