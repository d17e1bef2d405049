#include "models/ModelPool.h"

#include "editing/ProductHighlightingController.h"
#include "editing/ProductsController.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "models/CreateModel.h"
#include "models/LoadModelLogTool.h"
#include "session/DataManager.h"
#include "session/OBJFILE.h"
#include "session/ResourceManager.h"
#include "shell/MessageOnlyClose.h"
#include "shell/ShellTemplates.h"
#include "shell/WarningPanel.h"
#include "tests/engine/math/Near.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/StandInServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace app;
using engine::Near;
using Json = nlohmann::ordered_json;

const char* kQuad = "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\no panel\nusemtl m\nf 1 2 3 4\n";

// The editor's products, history and queue, a file cache holding the model texts, and a file server
// on which "slow.obj" answers only when the test lets it.
class ModelPoolTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterShellTemplates();
        engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
        products = engine::SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        history = engine::SceneObject::Create("RevocationCantroller")->AddComponent<RevocationCantroller>();
        pool = engine::SceneObject::Create("ModelPool")->AddComponent<ModelPool>();
        DataManager::loadingHttp() = server.Address() + "/files/";
        server.OnPath("/files/slow.obj", [this](const std::string&) {
            for (int i = 0; i < 10000 && !released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return testing_support::StandInServer::Reply{404, "", "text/plain"};
        });
    }
    void TearDown() override {
        released = true;
        DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate();
    }

    // A product of sourceIndex 2 (a stored design) whose units have the named files; texts in memory
    // for all but "slow.obj" and those marked empty.
    ModelPool::Product Product(const std::string& id, std::vector<std::string> files, int anchorType = 0) {
        auto product = std::make_shared<ProductItemData>();
        product->id = id;
        product->name = id;
        product->uid = ProductItemData::NextUid();
        product->sourceIndex = 2;
        product->addsource = 1;
        product->Size = {1000, 500, 800};
        product->_productsType = anchorType;
        for (const std::string& file : files) {
            product->OBJFILES->push_back(std::make_shared<OBJFILE>(Json{{"obj_file", {{"src_file", file}}}}));
            if (file != "slow.obj")
                ResourceManager::Instance()->MOBJFiles[file] = file.starts_with("bad") ? "" : kQuad;
        }
        return product;
    }
    void Queue(const ModelPool::Product& product) {
        pool->CreateBlueBox(product);
        pool->AddDaata(product);
    }
    engine::Transform* Box(const ModelPool::Product& product) { return pool->TheBlueBox[product->uid].get(); }
    // The product names in the order their assembly started, read each frame until the queue is done.
    std::vector<std::string> RunNoting() {
        std::vector<std::string> started;
        EXPECT_TRUE(run.RunUntilReal(
            [&] {
                const std::string& name = LoadModelLogTool::Instance()->modelname;
                if (!name.empty() && (started.empty() || started.back() != name)) started.push_back(name);
                return !pool->Exe;
            },
            10, 2));
        return started;
    }
    static bool Shown(engine::Transform* box) {
        return box && !box->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>()->enabled();
    }
    static void Release(WarningPanel* panel) {
        panel->OnPointerDown({});
        panel->OnPointerUp({});
    }

    test::Harness run;
    testing_support::StandInServer server;
    std::atomic<bool> released{false};
    ProductsController* products = nullptr;
    RevocationCantroller* history = nullptr;
    ModelPool* pool = nullptr;
};

TEST_F(ModelPoolTest, ProductsAddedMeanwhileGoRightBehindTheOneInFlight) {
    const auto first = Product("first", {"a.obj", "b.obj"});
    const auto second = Product("second", {"c.obj"});
    const auto third = Product("third", {"d.obj"});
    for (const auto& product : {first, second, third})
        Queue(product);
    EXPECT_EQ(RunNoting(), (std::vector<std::string>{"first", "third", "second"}));
    for (const auto& product : {first, second, third}) {
        SCOPED_TRACE(product->id);
        engine::Transform* box = Box(product);
        ASSERT_TRUE(Shown(box));
        ASSERT_EQ(box->childCount(), 1 + static_cast<int>(product->OBJFILES->size()));
        EXPECT_TRUE(box->GetChild(1)->GetComponent<CreateModel>()->FirstMesh()->enabled());
        EXPECT_EQ(ResourceManager::Instance()->GetProductByName(product->id)->UseCount, 1);
    }
    EXPECT_EQ(history->revocationBehaviours.size(), 3u);
    EXPECT_EQ(session_test::LogMessages("httplog").size(), 3u);
    EXPECT_FALSE(pool->Exe);
}

TEST_F(ModelPoolTest, AStoredDesignIsQueuedAsACopyFewestUnitsFirst) {
    std::vector<ProductItemData> design;
    for (const auto& [id, units] : {std::pair{"three", 3}, {"one", 1}, {"two", 2}}) {
        std::vector<std::string> files;
        for (int i = 0; i < units; ++i)
            files.push_back(std::string(id) + std::to_string(i) + ".obj");
        design.push_back(*Product(id, files));
    }
    pool->AddDaata(design);
    EXPECT_EQ(pool->TheBlueBox.size(), 3u) << "every placeholder at once";
    EXPECT_EQ(RunNoting(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(design.size(), 3u) << "the design's list is kept for the draft";
}

TEST_F(ModelPoolTest, AtMostTenUnitsArePendingAndTheTimeOutWaitsForTheLast) {
    std::vector<std::string> files;
    for (int i = 0; i < 25; ++i)
        files.push_back("unit" + std::to_string(i) + ".obj");
    const auto big = Product("big", files);
    Queue(big);
    engine::Transform* box = Box(big);
    EXPECT_EQ(box->childCount() - 1, 10);
    int most = 0;
    ASSERT_TRUE(run.RunUntilReal([&] {
        int pending = 0;
        for (int i = 1; i < box->childCount(); ++i)
            if (!box->GetChild(i)->GetComponent<CreateModel>()->FirstMesh()) ++pending;
        most = std::max(most, pending);
        return Shown(box);
    }));
    EXPECT_EQ(most, 10);
    EXPECT_EQ(box->childCount() - 1, 25);
}

TEST_F(ModelPoolTest, ATimeOutHoldsTheQueueUntilTheWarningIsReleased) {
    const auto slow = Product("slow", {"a.obj", "slow.obj"});
    const auto next = Product("next", {"b.obj"});
    Queue(slow);
    ASSERT_TRUE(
        run.RunUntilReal([&] { return Box(slow)->GetChild(1)->GetComponent<CreateModel>()->FirstMesh(); }));
    run.Advance(59);
    EXPECT_EQ(test::FindInScene<WarningPanel>(), nullptr) << "59 s is in time";
    Queue(next);
    run.Advance(1.5);
    WarningPanel* panel = test::FindInScene<WarningPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Text_Contont->text, "loadmodelovertime");
    const Json record = Json::parse(session_test::LogMessages("modelerrlog").at(0));
    EXPECT_EQ(record, (Json{{"id", "slow"},
                            {"errtype", "overtime"},
                            {"loadingtime", "60"},
                            {"finishedobj", {"a.obj"}},
                            {"badobj", nullptr}}));
    run.Advance(1);
    EXPECT_EQ(Box(next)->childCount(), 1) << "nothing starts while the warning is open";

    Release(panel);
    run.Frame();
    run.Frame();
    EXPECT_EQ(Box(slow), nullptr) << "the failed product is discarded";
    EXPECT_EQ(Box(next)->childCount(), 2) << "the next product starts";
    EXPECT_EQ(products->products.size(), 1u);
}

TEST_F(ModelPoolTest, ABadModelOutranksAMissingPicture) {
    auto product = Product("mixed", {"bad.obj"});
    product->OBJFILES->push_back(std::make_shared<OBJFILE>(
        Json{{"obj_file", {{"src_file", "good.obj"}, {"default_pic", "missing.png"}}}}));
    ResourceManager::Instance()->MOBJFiles["good.obj"] = kQuad;
    Queue(product);
    ASSERT_TRUE(run.RunUntilReal([] { return test::FindInScene<WarningPanel>() != nullptr; }));
    EXPECT_EQ(test::FindInScene<WarningPanel>()->Text_Contont->text, "badmodel");
    const std::vector<std::string> records = session_test::LogMessages("modelerrlog");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Json::parse(records[0])["errtype"], "badmodel");
    EXPECT_EQ(Json::parse(records[0])["badobj"], "bad.obj");
    EXPECT_EQ(history->revocationBehaviours.size(), 0u);
}

// The product a failed replacement was to take the place of comes back as it was.
TEST_F(ModelPoolTest, AFailedReplacementShowsTheReplacedProductAgain) {
    engine::SceneObject* old = engine::SceneObject::Create("old");
    old->SetActive(false);
    auto product = Product("broken", {"bad.obj"});
    product->addsource = 2;
    product->replaceproduct = old->transform();
    Queue(product);
    ASSERT_TRUE(run.RunUntilReal([] { return test::FindInScene<WarningPanel>() != nullptr; }));
    EXPECT_FALSE(old->activeSelf()) << "hidden while the warning is open";
    Release(test::FindInScene<WarningPanel>());
    run.Frame();
    EXPECT_TRUE(old->activeSelf());
    ASSERT_EQ(products->products.size(), 1u);
    EXPECT_EQ(products->products[0].get(), old->transform());
    EXPECT_EQ(history->revocationBehaviours.size(), 0u);
}

TEST_F(ModelPoolTest, CancellingTheProductInFlightStartsTheNextAndAWaitingOneIsDropped) {
    const auto slow = Product("slow", {"slow.obj"});
    const auto waiting = Product("waiting", {"a.obj"});
    const auto last = Product("last", {"b.obj"});
    Queue(slow);
    Queue(last);
    Queue(waiting);
    pool->StopObjfile(last->uid);
    EXPECT_EQ(pool->ProductItemDatas.size(), 2u);
    pool->StopObjfile(slow->uid);
    EXPECT_EQ(pool->activeIndex, 0);
    ASSERT_TRUE(run.RunUntilReal([&] { return Shown(Box(waiting)); }));
    EXPECT_EQ(Box(last)->childCount(), 1) << "a cancelled product never starts";
    EXPECT_EQ(test::FindInScene<WarningPanel>(), nullptr);
}

TEST_F(ModelPoolTest, TheFirstPlacedProductWaitsForTheTipTheNextIsSelectedAtOnce) {
    auto first = Product("first", {});
    auto second = Product("second", {});
    first->sourceIndex = second->sourceIndex = 1;
    engine::Transform* firstBox = pool->CreateBlueBox(first);
    MessageOnlyClose* tip = test::FindInScene<MessageOnlyClose>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(products->CurrentProduct(), nullptr);
    tip->action_Close();
    EXPECT_FALSE(pool->firstTime);
    EXPECT_EQ(products->CurrentProduct(), firstBox);
    engine::Transform* secondBox = pool->CreateBlueBox(second);
    EXPECT_EQ(products->CurrentProduct(), secondBox);
    EXPECT_TRUE(secondBox->GetComponent<ProductHighlightingController>()->ho()->constant);
}

TEST_F(ModelPoolTest, BoxesFollowThePlacementTypeAndAProductWithoutUnitsIsShownAtOnce) {
    const auto wall = Product("wall", {}, 1);
    pool->CreateBlueBox(wall);
    EXPECT_TRUE(Near(Box(wall)->GetComponent<engine::BoxCollider>()->center, engine::Vector3(0, 0, -0.25f)));
    EXPECT_TRUE(Near(Box(wall)->GetChild(0)->localPosition, engine::Vector3(0, 0, -0.25f)));
    pool->AddDaata(wall);
    EXPECT_TRUE(Shown(Box(wall))) << "settled in the frame it starts";

    const auto other = Product("other", {"o.obj"}, 3);
    Queue(other);
    EXPECT_TRUE(Near(Box(other)->GetComponent<engine::BoxCollider>()->center, engine::Vector3::zero()))
        << "the template's collider while loading";
    ASSERT_TRUE(run.RunUntilReal([&] { return Shown(Box(other)); }));
    EXPECT_TRUE(Near(Box(other)->GetComponent<engine::BoxCollider>()->center, engine::Vector3(0, -0.4f, 0)));
    EXPECT_EQ(Box(other)->GetChild(1)->GetComponent<CreateModel>()->FirstMesh()->shadowCastingMode,
              engine::ShadowCastingMode::Off);
}

} // namespace
