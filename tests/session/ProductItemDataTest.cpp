/*
 * Checks a product record by itself, with no scene, server or session behind it. The tests cover
 * the values a record starts with, the numbering of its type, what a clone takes along, how uids
 * are issued and how order options turn into text. The unit list and the option list are reached
 * through pointers that a clone shares with its source, so two tests change one record and look at
 * the other.
 */
#include "session/ProductItemData.h"

#include "framework/utils/NuboUtils.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

TEST(ProductItemDataTest, NewRecordHasItsConstructionValues) {
    const ProductItemData record;
    EXPECT_EQ(record.sourceIndex, 1);
    EXPECT_EQ(record.Brightness, 29);
    EXPECT_EQ(record.Scale, 100);
    EXPECT_EQ(record.Length, 100);
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Heigth, 100);
    EXPECT_EQ(record.curBrightness, 10);
    EXPECT_EQ(record.curbrightnessScale, 1.0f);
    EXPECT_EQ(record.productsType(), 0);
    EXPECT_TRUE(record.OBJFILES->empty());
    EXPECT_TRUE(record.Dorder->empty());
    EXPECT_EQ(record.order(), nullptr);
    EXPECT_TRUE(record.IsNull());
    EXPECT_EQ(record.ProductItemDataType, ProductItemDataType::Sku);
    EXPECT_EQ(record.Sizetype, SizeType::Specification);
}

// The server counts from 1 and the record from 0, so 3 is stored as 2. Both 0 and 1 end at 0,
// since an anchor of 0 is not lowered to -1. INT32_MIN stays as it is, because taking one away
// would overflow a signed int.
TEST(ProductItemDataTest, ProductsTypeStoresTheServerAnchorLessOne) {
    // Reply values at the ends of the range do not overflow.
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 2}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX - 1}};
    for (const auto& [anchor, stored] : cases) {
        ProductItemData record;
        record.SetProductsType(anchor);
        EXPECT_EQ(record.productsType(), stored) << "anchor " << anchor;
    }
}

// The edited numbers differ from their construction values, such as Brightness 70 against 29 and
// Scale 150 against 100, so an edit that travelled to the clone cannot pass for a reset one.
TEST(ProductItemDataTest, CloneCopiesIdentitySharesUnitsAndResetsEdits) {
    ProductItemData source;
    source.uid = ProductItemData::NextUid();
    source.id = "sku-1";
    source.type = "sku";
    source.name = "Sofa";
    source.brand_id = "b7";
    source.classify = "C4";
    source.third_classify = "sofa3";
    source.imageSrc = "sofa.jpg";
    source.ProductItemDataType = ProductItemDataType::Spu;
    source.model_Position = {1, 2, 3};
    source.model_angle = {0, 90, 0};
    source.model_scale = {1, 1, 1};
    source.Size = {2000, 900, 800};
    source.sourceIndex = 2;
    source.SetProductsType(3);
    source.High = 40;
    source.isontables = true;
    source.Brightness = 70;
    source.Scale = source.Length = source.Width = source.Heigth = 150;
    source.curBrightness = 50;
    source.curbrightnessScale = 2;
    source.addsource = 2;
    source.brand_log = "log";
    source.Category = "cat";
    source.Sizetype = SizeType::Box;
    const Json order = {{"colour", "red"}};
    source.SetOrder(&order);

    const ProductItemData copy = source.Clone();

    // A clone is a record of its own and draws a fresh uid, which is larger because it is issued
    // later.
    EXPECT_GT(copy.uid, source.uid);
    EXPECT_EQ(copy.id, "sku-1");
    EXPECT_EQ(copy.type, "sku");
    EXPECT_EQ(copy.name, "Sofa");
    EXPECT_EQ(copy.brand_id, "b7");
    EXPECT_EQ(copy.classify, "C4");
    EXPECT_EQ(copy.third_classify, "sofa3");
    EXPECT_EQ(copy.imageSrc, "sofa.jpg");
    EXPECT_EQ(copy.ProductItemDataType, ProductItemDataType::Spu);
    EXPECT_EQ(copy.model_Position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy.model_angle, engine::Vector3(0, 90, 0));
    EXPECT_EQ(copy.model_scale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(copy.Size, engine::Vector3(2000, 900, 800));
    EXPECT_EQ(copy.sourceIndex, 2);
    // The source stored anchor 3 as 2. The clone must take that 2 over and not subtract one again.
    EXPECT_EQ(copy.productsType(), 2);
    EXPECT_EQ(copy.High, 40);
    EXPECT_TRUE(copy.isontables);

    // Units and order options are the source's own objects.
    EXPECT_EQ(copy.OBJFILES, source.OBJFILES);
    // The unit is added after cloning, so seeing it through the copy proves one shared list and
    // not two equal ones. Only the count matters, hence the null entry.
    source.OBJFILES->push_back(nullptr);
    EXPECT_EQ(copy.OBJFILES->size(), 1u);
    EXPECT_EQ(copy.Dorder, source.Dorder);
    EXPECT_EQ(copy.order(), source.order());

    // The edits of the source do not travel.
    EXPECT_EQ(copy.Brightness, 29);
    EXPECT_EQ(copy.Scale, 100);
    EXPECT_EQ(copy.Length, 100);
    EXPECT_EQ(copy.Width, 100);
    EXPECT_EQ(copy.Heigth, 100);
    EXPECT_EQ(copy.curBrightness, 10);
    EXPECT_EQ(copy.curbrightnessScale, 1.0f);
    EXPECT_EQ(copy.addsource, 0);
    EXPECT_FALSE(copy.replaceproduct);
    EXPECT_EQ(copy.brand_log, "");
    EXPECT_EQ(copy.Category, "");
    EXPECT_EQ(copy.Sizetype, SizeType::Specification);
}

TEST(ProductItemDataTest, UidsAreStampsThatNeverRepeat) {
    const std::int64_t before = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
    std::int64_t last = ProductItemData::NextUid();
    // Equality is allowed because the clock reading and the first uid can fall on the same tick.
    EXPECT_GE(last, before);
    // Far more than one millisecond can hold.
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t next = ProductItemData::NextUid();
        // The clock stands still for many of these calls, so NextUid has to move past its last
        // value by itself. ASSERT ends the loop at the first repeat.
        ASSERT_GT(next, last);
        last = next;
    }
    const ProductItemData source;
    // The two operands may be evaluated in either order, so the uids can only be compared for
    // being different.
    EXPECT_NE(source.Clone().uid, source.Clone().uid);
}

TEST(ProductItemDataTest, OrderListsEachOptionAsText) {
    ProductItemData record;
    // An ordered_json keeps insertion order, which is why Dorder can be compared by index below. A
    // null option becomes empty text, not the word "null".
    const Json order = {{"width", 1200}, {"colour", "oak"}, {"depth", 0.5}, {"none", nullptr}};
    record.SetOrder(&order);
    ASSERT_NE(record.order(), nullptr);
    EXPECT_EQ(*record.order(), order);
    ASSERT_EQ(record.Dorder->size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"width", "1200"}, {"colour", "oak"}, {"depth", "0.5"}, {"none", ""}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*record.Dorder)[i].key, expected[i].first);
        EXPECT_EQ((*record.Dorder)[i].value, expected[i].second);
    }

    // None, or something that is no table, clears both; a clone sharing the list sees it emptied.
    const ProductItemData copy = record.Clone();
    const Json notATable = Json::array({1, 2});
    for (const Json* table : {static_cast<const Json*>(nullptr), &notATable}) {
        // The options are filled in again before each clearing, so the second case does not start
        // from a list the first one already emptied.
        record.SetOrder(&order);
        record.SetOrder(table);
        EXPECT_EQ(record.order(), nullptr);
        EXPECT_TRUE(record.Dorder->empty());
        EXPECT_TRUE(copy.Dorder->empty());
    }
}

} // namespace
} // namespace app
