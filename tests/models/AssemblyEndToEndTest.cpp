#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "models/CreateModel.h"
#include "models/ModelPool.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"
#include "shell/ShellTemplates.h"
#include "shell/WarningPanel.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/SceneQuery.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace app;
using Json = nlohmann::ordered_json;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The example catalogue on the stand-in server: descriptions by the channel, models and pictures
// from the file server; the editor's products, history and queue.
class AssemblyEndToEndTest : public session_test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterShellTemplates();
        descriptions = harness().dataFolder() / "descriptions";
        server.ServeFolder("/files/", Examples());
        server.ServeDescriptions(descriptions);
        std::filesystem::create_directories(descriptions);
        for (const auto& file :
             std::filesystem::directory_iterator(Examples() / "catalogue" / "descriptions"))
            std::filesystem::copy(file.path(), descriptions / file.path().filename());
        DataManager::loadingHttp() = server.Address() + "/files/";
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        cache = engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
        engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        pool = engine::SceneObject::Create("ModelPool")->AddComponent<ModelPool>();
    }
    void TearDown() override {
        DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate();
        SessionTest::TearDown();
    }

    // Asks for the product's description and queues the filled record, as a catalogue choice does.
    engine::Transform* Place(const std::string& id, const std::string& type) {
        ProductItemData record;
        record.id = id;
        record.type = type;
        record.uid = ProductItemData::NextUid();
        record.addsource = 1;
        record.sourceIndex = 2;
        std::shared_ptr<ProductItemData> filled;
        ResourceTool::Create("getinfo_" + id)->GetProductInfo(record, [&](ProductItemData& product) {
            filled = std::make_shared<ProductItemData>(product);
        });
        EXPECT_TRUE(Until([&] { return filled != nullptr; }));
        if (!filled) return nullptr;
        engine::Transform* box = pool->CreateBlueBox(filled);
        pool->AddDaata(filled);
        return box;
    }
    int Fetches(const std::string& path) const {
        const std::vector<std::string> fetched = server.Fetched();
        return static_cast<int>(std::count_if(fetched.begin(), fetched.end(),
                                              [&](const std::string& p) { return p.starts_with(path); }));
    }

    std::filesystem::path descriptions;
    ResourceManager* cache = nullptr;
    RevocationCantroller* history = nullptr;
    ModelPool* pool = nullptr;
};

TEST_F(AssemblyEndToEndTest, AProductIsDescribedDownloadedOnceBuiltAndShown) {
    engine::Transform* sofa = Place("sku-1", "sku");
    ASSERT_NE(sofa, nullptr);
    ASSERT_TRUE(Until([&] { return !sofa->GetChild(0)->GetComponent<engine::MeshRenderer>()->enabled(); }));
    ASSERT_EQ(sofa->childCount(), 4) << "the box and three units";
    for (int i = 1; i < sofa->childCount(); ++i) {
        engine::MeshRenderer* first = sofa->GetChild(i)->GetComponent<CreateModel>()->FirstMesh();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->enabled());
    }
    EXPECT_NE(sofa->GetChild(1)->GetComponent<CreateModel>()->FirstMesh()->material()->GetTexture("_MainTex"),
              nullptr);
    EXPECT_TRUE(ResourceManager::CheckFile("models/sofa_frame.obj")) << "the compressed text on disk";
    EXPECT_EQ(ResourceManager::ReadFile("models/sofa_frame.obj"),
              ReadText(Examples() / "models" / "sofa_frame.obj"));
    EXPECT_EQ(cache->GetFileModelByName("models/sofa_frame.obj")->ProductName,
              std::vector<std::string>{"sku-1"});
    EXPECT_EQ(history->revocationBehaviours.size(), 1u);
    std::vector<std::string> names;
    for (const std::string& record : session_test::LogMessages("httplog"))
        names.push_back(Json::parse(record)["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"GetProductInfo", "loadmodelfinished"}));

    // A second sofa takes its models and pictures from memory.
    EXPECT_EQ(Fetches("/files/models/sofa_frame.obj"), 1);
    const std::size_t fetched = server.Fetched().size();
    engine::Transform* again = Place("sku-1", "sku");
    ASSERT_TRUE(Until([&] { return !again->GetChild(0)->GetComponent<engine::MeshRenderer>()->enabled(); }));
    EXPECT_EQ(server.Fetched().size(), fetched);
}

TEST_F(AssemblyEndToEndTest, ABadModelAndAMissingPictureGiveTheirOutcomes) {
    session_test::WriteFile(descriptions / "sku-9.json",
                            Json{{"obj_files",
                                  {{"a", {{"obj_file", {{"src_file", "models/none.obj"}}}}},
                                   {"b", {{"obj_file", {{"src_file", "models/table_top.obj"}}}}}}},
                                 {"size", {{"x", 1000}, {"y", 500}, {"z", 700}}}}
                                .dump());
    session_test::WriteFile(
        descriptions / "sku-8.json",
        Json{{"obj_files",
              {{"a",
                {{"obj_file", {{"src_file", "models/table_top.obj"}, {"default_pic", "models/none.png"}}}}}}}}
            .dump());
    const std::int64_t uid = std::stoll(Place("sku-9", "sku")->gameObject()->name);
    ASSERT_TRUE(Until([] { return test::FindInScene<WarningPanel>() != nullptr; }));
    EXPECT_EQ(Json::parse(session_test::LogMessages("modelerrlog").at(0))["badobj"], "models/none.obj");
    EXPECT_FALSE(ResourceManager::CheckFile("models/none.obj")) << "nothing cached for a failed download";
    WarningPanel* panel = test::FindInScene<WarningPanel>();
    panel->OnPointerDown({});
    panel->OnPointerUp({});
    ASSERT_TRUE(Until([&] { return pool->TheBlueBox.at(uid) == nullptr; }))
        << "released, the product is discarded";

    engine::Transform* plain = Place("sku-8", "sku");
    ASSERT_TRUE(Until([&] { return !plain->GetChild(0)->GetComponent<engine::MeshRenderer>()->enabled(); }))
        << "a product without its picture is still shown";
    const std::vector<std::string> errors = session_test::LogMessages("modelerrlog");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(Json::parse(errors[1])["errtype"], "badpic");
}

} // namespace
