/*
 * Drives two paths from the editor to the catalogue and checks what each leaves behind. A click on
 * the replace button must turn the selected product's brand and class into catalogue filters and
 * show one kept panel. A related-goods event carrying a tile must put a placeholder near the card
 * product, which waits under a timer until its description arrives. The fixture wires the hand-off
 * to a controller and to a panel reference it owns, so a test can watch the panel being created
 * and reused. Singletons are shared between tests, so the destructor empties them.
 */
#include "catalogue/ProductHandOff.h"

#include "catalogue/CatalogueTemplates.h"
#include "catalogue/ProductItem.h"
#include "catalogue/RelatedGoods.h"
#include "editing/EditingTemplates.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/RevocationCantroller.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "framework/GlobalData.h"
#include "framework/net/Connection.h"
#include "framework/net/Encrypt.h"
#include "models/ModelPool.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "session/ProductPanelData.h"
#include "shell/EventManager.h"
#include "shell/ShellTemplates.h"
#include "shell/SimpleTimer.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/StandInServer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using app::ProductsController;
using engine::SceneObject;
using engine::Vector3;
using testing_support::StandInServer;
using Json = nlohmann::ordered_json;

// The editor's parts the hand-off meets: the UI root with its centre, the controller, the history,
// the model pool, a category tree in which "c311" belongs to module C3, and the stand-in server with
// product descriptions from a folder of the test's own.
struct ProductHandOffTest : testing::Test {
    // Members are initialised in this order: the harness has to come before the descriptions path,
    // which is built from its data folder.
    test::Harness harness;
    testing_support::RecordingHost host;
    StandInServer server;
    std::filesystem::path descriptions = harness.dataFolder() / "descriptions";
    app::UIRoot* root = nullptr;
    ProductsController* controller = nullptr;
    app::RevocationCantroller* history = nullptr;
    app::ModelPool* pool = nullptr;
    engine::Ref<app::ProductPanel> productPanel;

    // The addresses and session data go into the host before GlobalData is first asked for, and
    // the server's public key is set before the connection starts. Templates are registered before
    // the UI root is instantiated from one.
    ProductHandOffTest() {
        host.serverAddress = Json{
            {"Tarnwell", server.ChannelAddress()},
            {"File", server.Address() + "/files/"},
            {"Durrak",
             server.Address()}}.dump();
        host.interfaceData = Json{{"SceneIndex", 1}, {"uid", "u1"}, {"token", "session-token"}}.dump();
        host.language = "2";
        Nubo::GlobalData::GetOne();
        server.ServeDescriptions(descriptions);
        Nubo::Encrypt::SetPublicKey(server.PublicKeyXml());
        Nubo::Connection::ServerConnect();
        SceneObject::Create("DataManager")->AddComponent<app::DataManager>();
        app::RegisterShellTemplates();
        app::RegisterEditingTemplates();
        app::RegisterCatalogueTemplates();
        app::EventManager::ResetInstance();
        root = engine::Resources::Instantiate("Prefabs/UIRoot")->GetComponent<app::UIRoot>();
        controller = SceneObject::Create("ProductsController")->AddComponent<ProductsController>();
        controller->button_Replace = SceneObject::Create("button_Replace")->AddComponent<engine::Button>();
        history = SceneObject::Create("RevocationCantroller")->AddComponent<app::RevocationCantroller>();
        pool = SceneObject::Create("ModelPool")->AddComponent<app::ModelPool>();
        // The hand-off gets a callback returning a reference to the fixture's own panel field, not
        // a copy. No test assigns that field, so a panel found there was stored by the hand-off.
        // The callback captures this and is valid only while the fixture lives.
        app::ProductHandOff::Bind(*controller,
                                  [this]() -> engine::Ref<app::ProductPanel>& { return productPanel; });
        app::ProductCategoryManager::Instance()
            .productCategorys["C3"]
            .functionList["sofas"]
            .items["three"]
            .identify = "c311";
        app::ProductPanelData::Instance().isInitFinish = true;
        harness.Frame();
    }
    // These singletons outlive the fixture. The change handler is dropped before the data is
    // cleaned, so cleaning cannot call back into a panel of this test; the category set up for C3
    // is erased as well.
    ~ProductHandOffTest() override {
        app::ProductPanelData::Instance().OnValueChange = nullptr;
        app::ProductPanelData::Instance().CleanWhenExit();
        app::ProductCategoryManager::Instance().Clean();
        app::ProductCategoryManager::Instance().productCategorys.clear();
        app::EventManager::ResetInstance();
    }

    // Makes a product as the editor would hold it: a record with a fresh uid on the object, and
    // the transform entered in the controller's list. The id is the same for each product, so they
    // are told apart by uid or transform.
    engine::Transform* Place(Vector3 at, const std::string& brand, const std::string& third) {
        SceneObject* product = SceneObject::Create("product");
        product->transform()->SetPosition(at);
        auto record = std::make_shared<app::ProductItemData>();
        record->uid = app::ProductItemData::NextUid();
        record->id = "sku-1";
        record->type = "sku";
        record->brand_id = brand;
        record->third_classify = third;
        product->AddComponent<app::ProductsInfo>()->productItemData = record;
        controller->products.emplace_back(product->transform());
        return product->transform();
    }
};

TEST_F(ProductHandOffTest, ReplaceOpensTheCatalogueOnTheSelectionAndReusesItsPanel) {
    // Each row gives the selected product's brand and class, then the expected module and brand
    // filter. Class "c311" is found in the tree under C3, while "x999" is in no module and falls
    // to C4. Brand "Lumora" becomes an empty filter, and "b002" passes through unchanged.
    struct Case {
        const char* name;
        std::string brand, third, module, brandFilter;
    } cases[] = {
        {"known class", "b001", "c311", "C3", "b001"},
        {"own brand: all brands", "Lumora", "c311", "C3", ""},
        {"unknown class", "b002", "x999", "C4", "b002"},
    };
    app::ProductCategoryManager& filters = app::ProductCategoryManager::Instance();
    app::ProductPanelData& query = app::ProductPanelData::Instance();
    app::ProductPanel* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* product = Place({0, 0, 0}, c.brand, c.third);
        controller->SetCurrentProduct(product);
        // A page other than 0 is set first, so that the check for page 0 below proves a reset and
        // not just an untouched value.
        query.Page(4);
        controller->button_Replace->onClick.Raise();
        ASSERT_TRUE(productPanel);
        // Only the first round may create the panel. Later rounds compare against this pointer, so
        // a second panel would be noticed.
        if (!first) {
            first = productPanel.get();
            EXPECT_EQ(first->transform()->parent(), root->Center.get());
        }
        EXPECT_EQ(productPanel.get(), first) << "one catalogue panel, kept";
        EXPECT_TRUE(productPanel->gameObject()->activeSelf());
        EXPECT_EQ(controller->CurrentProduct(), product) << "the selection stays until the catalogue closes";
        EXPECT_EQ(filters.Module(), c.module);
        EXPECT_EQ(query.Module(), c.module);
        EXPECT_EQ(filters.Brand(), c.brandFilter);
        EXPECT_EQ(filters.Function(), c.third);
        EXPECT_EQ(filters.Search(), "");
        EXPECT_EQ(query.Brand(), c.brandFilter);
        EXPECT_EQ(query.Function(), c.third);
        // The loop variable is a reference into the table, so comparing addresses identifies the
        // first case. Page 0 is expected only from the second case on, when the panel already
        // exists.
        if (&c != &cases[0]) {
            EXPECT_EQ(query.Page(), 0) << "the kept panel reloads from page 0";
        }
        // Hiding the panel makes the next click show it again; otherwise the active check would
        // pass without the hand-off doing anything.
        productPanel->gameObject()->SetActive(false);
        harness.Frame();
    }
}

TEST_F(ProductHandOffTest, ARelatedPickIsAddedBesideTheCardProductAndQueuedWhenDescribed) {
    std::filesystem::create_directories(descriptions);
    std::ofstream(descriptions / "rel-1.json")
        << Json{{"obj_files", {{"a", {{"obj_file", {{"src_file", "models/x.obj"}}}}}}}}.dump();
    test::LogCapture log;
    engine::Transform* card = Place({1, 0.4f, 2}, "b001", "c311");
    pool->theFirstProduct = card;
    // The call returns the strip but the test itself stores it in the controller, where the pick
    // later has to clear it.
    const ProductsController::RelatedStrip strip = controller->RecommendOnButtonClick();
    ASSERT_TRUE(strip.strip);
    EXPECT_TRUE(strip.scrollUp);
    controller->relatedGoods = strip.strip;
    harness.Frame();

    SceneObject* tileObject = engine::Resources::Instantiate(app::ProductPanel::kTileTemplate);
    auto* tile = tileObject->GetComponent<app::ProductItem>();
    // The tile's uid is a marker: the added product must get a uid of its own, so finding 77 in
    // the pool would mean the tile's record was reused as it is.
    tile->productItemData.uid = 77;
    tile->productItemData.id = "rel-1";
    tile->productItemData.type = "sku";
    // An empty payload stands for an event without a tile. The handler has to ignore it, which the
    // empty pool shows before the real pick is sent.
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnRelatedGoodstItemSelect, std::any());
    EXPECT_TRUE(pool->TheBlueBox.empty()) << "nothing picked, nothing added";
    app::EventManager::Instance().TriggerEvent(app::EventKey::OnRelatedGoodstItemSelect, std::any(tile));

    ASSERT_EQ(pool->TheBlueBox.size(), 1u);
    const auto& [uid, placeholder] = *pool->TheBlueBox.begin();
    EXPECT_NE(uid, 77);
    ASSERT_TRUE(placeholder);
    const Vector3 at = placeholder->position();
    EXPECT_NEAR(at.y, 0.4f, 1e-4f) << "at the card product's height";
    // Only the distance on the floor is fixed, not the direction: from the card at x 1, z 2 a
    // placeholder at x 1.5, z 2 would pass, and so would one at x 1, z 2.5.
    EXPECT_NEAR(std::hypot(at.x - 1, at.z - 2), 0.5f, 1e-4f);
    auto* info = placeholder->GetComponent<app::ProductsInfo>();
    EXPECT_TRUE(info->timer) << "the description timer runs";
    harness.Frame();
    EXPECT_FALSE(strip.strip) << "the pick takes the strip away";
    EXPECT_FALSE(controller->relatedGoods);

    // Described in time: the timer stops and the model's assembly asks for its file.
    const engine::Ref<app::ProductsInfo> described(info);
    // The answer comes over a real connection, so the wait runs on real time. The model path in
    // the log shows that the description was read and its file requested.
    ASSERT_TRUE(harness.RunUntilReal([&] { return log.contains("models/x.obj"); }));
    // The reference is tested before the timer is read, so a component destroyed meanwhile fails
    // the check instead of being dereferenced.
    EXPECT_TRUE(described && !described->timer && !described->isovertime);
    EXPECT_TRUE(history->revocationBehaviours.empty()) << "a related product is added without a record";
}

} // namespace
