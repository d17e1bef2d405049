/*
 * Opens the list of placed products in an editor scene and checks its rows, what a tap on one
 * selects and when the list closes. Products are placed before the list opens, because it gathers
 * them into rows of equal kind when it starts. Taps go through the event system to the
 * controller's selection, and a changed selection leaves a record in the history that undo can
 * take back. Thumbnails are looked up in a memory cache that the tests fill under the key the rows
 * use.
 */
#include "catalogue/ProductList.h"

#include "catalogue/CatalogueTemplates.h"
#include "editing/RevocationBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "session/DataManager.h"
#include "session/FileServerAddress.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/StandInServer.h"

#include <memory>
#include <string>
#include <vector>

namespace app::editing_test {
namespace {

using engine::Vector3;

// The list opened under the UI root of an editor scene. Thumbnails come from the memory cache,
// filled by the test; the file server is a stand-in that has none of them.
class ProductListTest : public EditingTest {
  protected:
    ProductListTest() {
        RegisterCatalogueTemplates();
        cache = engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
        DataManager::loadingHttp() = server.Address() + "/files/";
        Step();
    }
    ~ProductListTest() override { DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate(); }

    // A placed product of the kind; its thumbnail is in memory unless told otherwise.
    engine::Transform* Product(const std::string& name, const std::string& classify, bool cached = true) {
        engine::Transform* product = Place({0, 0, 2});
        ProductItemData& record = RecordOf(product);
        record.name = name;
        record.id = "id-" + name;
        record.imageSrc = "pictures/" + name + ".png";
        record.classify = classify;
        // The key has to match the one a row asks for, including the sizes, or the row would go to
        // the server instead. The texture is twice as wide as high, which makes the scaling
        // checkable.
        if (cached)
            cache->MTextures[ResourceTool::PictureKey(record.imageSrc, 140, 140, 500, nullptr)] =
                std::make_shared<engine::Texture2D>(280, 140);
        return product;
    }

    // Keeps a reference to the list's object as well, which turns false once the list is
    // destroyed. After a tap that closes the list, tests may use only that reference, not the
    // returned one.
    ProductList& Open() {
        ProductList* productList = ProductList::Create(uiRoot->transform());
        EXPECT_NE(productList, nullptr);
        opened = productList->gameObject();
        Step(); // filled when it starts
        return *productList;
    }

    // Joins name and count as shown on screen, for example "cabinet x2", so one comparison covers
    // grouping, order and text.
    static std::vector<std::string> Rows(const ProductList& productList) {
        std::vector<std::string> rows;
        for (const engine::Ref<ProductListItem>& row : productList.list)
            rows.push_back(row->ItemName->text + " " + row->ItemNum->text);
        return rows;
    }

    void Tap(const engine::Ref<ProductListItem>& row) {
        ASSERT_TRUE(row);
        EXPECT_TRUE(engine::EventSystem::current()->Click(row->gameObject()));
        Step();
    }

    testing_support::StandInServer server;
    ResourceManager* cache = nullptr;
    engine::Ref<engine::SceneObject> opened;
};

TEST_F(ProductListTest, AnEmptyRoomShowsOnlyTheNotice) {
    ProductList& productList = Open();
    EXPECT_TRUE(productList.Tip->activeSelf());
    EXPECT_TRUE(productList.list.empty());
}

TEST_F(ProductListTest, RowsCountEachKindInTheSectionsOfClassEightOneTwo) {
    Product("lamp", "2");
    Product("sofa", "1");
    Product("vase", "3"); // of no section: no row, yet the room is not empty
    Product("cabinet", "8");
    Product("sofa", "1");
    Product("table, oak", "2"); // a comma in the name stays in the name
    Product("cabinet", "8");
    ProductList& productList = Open();
    EXPECT_FALSE(productList.Tip->activeSelf());
    // Sections come in the order 8, 1, 2 regardless of placing order: two cabinets, two sofas,
    // then lamp and table with one each. The vase of class 3 is left out.
    EXPECT_EQ(Rows(productList),
              std::vector<std::string>({"cabinet x2", "sofa x2", "lamp x1", "table, oak x1"}));
    for (const engine::Ref<ProductListItem>& row : productList.list)
        EXPECT_TRUE(row->gameObject()->activeInHierarchy());

    // The rows are stacked top down in the column.
    const float first = productList.list[0]->transform()->position().y;
    const float second = productList.list[1]->transform()->position().y;
    EXPECT_GT(first, second);

    // Opening builds the rows anew, without the earlier ones.
    productList.InitProducLtist();
    Step();
    EXPECT_EQ(productList.list.size(), 4u);
    // Four rows and the template they are made from share the column, hence 5. Rows left over from
    // the first filling would raise the number.
    EXPECT_EQ(productList.producLtistItem->transform()->parent()->childCount(), 5);
}

TEST_F(ProductListTest, TapsOnARowOfCopiesStepThroughThemAndAreUndone) {
    // The sofa is placed between the two cabinets, so the row has to collect its copies by kind
    // and not by neighbouring positions.
    engine::Transform* first = Product("cabinet", "8");
    engine::Transform* other = Product("sofa", "8");
    engine::Transform* second = Product("cabinet", "8");
    controller->SetCurrentProduct(other);
    ProductList& productList = Open();
    const engine::Ref<ProductListItem> row = productList.list.front();

    // The third tap wraps round from the last copy to the first.
    const engine::Transform* expected[] = {first, second, first};
    for (const engine::Transform* target : expected) {
        Tap(row);
        EXPECT_EQ(controller->CurrentProduct(), target);
    }
    EXPECT_TRUE(opened);
    ASSERT_EQ(Records(), 3u);
    auto* record = LastRecord<SelectBehaviour>();
    ASSERT_NE(record, nullptr);
    // The last step went from the second cabinet back to the first. Each record holds both ends of
    // its step, so three undos lead back through them to the sofa selected at the start.
    EXPECT_EQ(record->oldProduct.get(), second);
    EXPECT_EQ(record->newProduct.get(), first);
    for (int i = 0; i < 3; ++i)
        history->On_Button_Revocation();
    EXPECT_EQ(controller->CurrentProduct(), other);
}

TEST_F(ProductListTest, ATapOnTheSelectedProductOnlyAdvances) {
    engine::Transform* first = Product("cabinet", "8");
    engine::Transform* second = Product("cabinet", "8");
    controller->SetCurrentProduct(first);
    ProductList& productList = Open();
    // The row begins at its first copy, which is already selected. Nothing changes and nothing is
    // recorded, but the row moves on, so the next tap reaches the second cabinet.
    Tap(productList.list.front());
    EXPECT_EQ(controller->CurrentProduct(), first);
    EXPECT_EQ(Records(), 0u);
    Tap(productList.list.front());
    EXPECT_EQ(controller->CurrentProduct(), second);
}

TEST_F(ProductListTest, ARowOfOneProductSelectsItAndClosesTheList) {
    engine::Transform* sofa = Product("sofa", "1");
    // Hidden beforehand so that the check below can tell a list closed by a pick, which leaves the
    // buttons hidden, from one closed by its button, which shows them.
    uiRoot->SetXuanfuAnNiuShow(false);
    ProductList& productList = Open();
    Tap(productList.list.front());
    EXPECT_EQ(controller->CurrentProduct(), sofa);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(uiRoot->XuanfuAnNiuShow());
    history->On_Button_Revocation();
    // Nothing was selected before the tap, so undo returns to no selection.
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

TEST_F(ProductListTest, ProductsDeletedSinceTheListOpenedAreSkipped) {
    engine::Transform* first = Product("cabinet", "8");
    engine::Transform* second = Product("cabinet", "8");
    engine::Transform* sofa = Product("sofa", "1");
    ProductList& productList = Open();
    // Deletion acts on the current product, so each one is selected first. The open list is not
    // refilled and its rows still refer to the deleted products.
    for (engine::Transform* deleted : {first, sofa}) {
        controller->SetCurrentProduct(deleted);
        controller->Button_Delete();
    }
    // Counted after the deletions, so that only records made by the taps below are compared.
    const std::size_t records = Records();

    // The first tap skips the deleted cabinet and selects the second. The next one passes over the
    // deleted one again and lands on the same product, which adds no record; with the sofa's row
    // adding none either, the total grows by one.
    Tap(productList.list[0]);
    EXPECT_EQ(controller->CurrentProduct(), second);
    Tap(productList.list[0]);
    EXPECT_EQ(controller->CurrentProduct(), second);
    // The row of the deleted sofa selects nothing and leaves the list open.
    Tap(productList.list[1]);
    EXPECT_EQ(controller->CurrentProduct(), second);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Records(), records + 1);
    // A deleted product is switched off but still exists, which is why the pointer can be read
    // here.
    EXPECT_FALSE(first->gameObject()->activeSelf());
}

TEST_F(ProductListTest, TheCloseButtonBringsTheFloatingButtonsBack) {
    Product("sofa", "1");
    uiRoot->SetXuanfuAnNiuShow(false);
    ProductList& productList = Open();
    EXPECT_TRUE(engine::EventSystem::current()->Click(productList.closebutton->gameObject()));
    Step();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(uiRoot->XuanfuAnNiuShow());
    EXPECT_EQ(controller->CurrentProduct(), nullptr);
}

TEST_F(ProductListTest, ThumbnailsAreShownAtTheRowWidthAndAMissingOneLeavesNone) {
    Product("cabinet", "8");
    // Not put in the cache, so its row has to ask the file server.
    Product("sofa", "1", false);
    ProductList& productList = Open();
    const engine::RawImage& shown = *productList.list[0]->ItemPic;
    ASSERT_NE(shown.texture, nullptr);
    // The picture of 280 by 140 is scaled to the row's width of 140, and the height follows at the
    // same ratio, giving 70.
    EXPECT_EQ(engine::RectTransform::Of(*shown.gameObject()).sizeDelta(), engine::Vector2(140, 70));

    // The stand-in file server has no such picture.
    const auto answered = [this] {
        for (const engine::SceneObject* root : harness.runtime().activeScene().GetRootGameObjects())
            if (root->name == "ResourceTool_imagezip_pictures/sofa.png") return false;
        return true;
    };
    ASSERT_TRUE(harness.RunUntilReal(answered));
    EXPECT_EQ(productList.list[1]->ItemPic->texture, nullptr);
    EXPECT_EQ(productList.list[1]->ItemName->text, "sofa");
}

} // namespace
} // namespace app::editing_test
