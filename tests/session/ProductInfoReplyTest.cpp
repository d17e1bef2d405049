/*
 * Checks how JSON product replies turn into record data. OBJFILE resolves a single unit to its
 * drawing data, and the ProductInfoReply readers go through whole section, sku and spu replies,
 * appending units to a ProductItemData. Malformed parts are skipped or replaced by defaults. The
 * readers accept a null reply but treat it differently: the section and sku readers return false
 * and leave the record alone, while the spu reader clears the order.
 */
#include "session/ProductInfoReply.h"

#include "session/OBJFILE.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The common base of several rows. Its picture and shader show up in a result only where no
// picture layer takes their place.
const Json kObjFile = {
    {"src_file", "chair.obj"}, {"default_pic", "chair.jpg"}, {"default_shader", "HZ_wood"}};

// The picture comes from the first source present: the diffuse layer, then apply_picture, then
// obj_file. The material, color, tiling and opacity come from the same source and are not mixed
// with those of the others.
TEST(OBJFILETest, UnitsResolveToTheirDrawingData) {
    const struct {
        const char* what;
        Json unit;
        std::string picfile;
        // No value means that the unit has no source for a material at all; an empty string means
        // that a source was there but named none.
        std::optional<std::string> material;
        engine::Color color;
        // Each axis is 50 divided by the picture's size: 100 by 25 gives 0.5 and 2, and 200 by 50
        // gives 0.25 and 1. A size of 0, or none, gives 1.
        engine::Vector2 tiling;
        // The scale depends on the source: 1 for obj_file and the diffuse layer, up to 255 for
        // apply_picture. There the reply's number counts transparency, so 51 becomes 255 - 51 =
        // 204, and the color's alpha 204 / 255 = 0.8.
        float opacity;
    } cases[] = {
        {"only obj_file",
         {{"obj_file", kObjFile}},
         "chair.jpg",
         "HZ_wood",
         engine::Color::white(),
         {1, 1},
         1},
        {"obj_file without a shader names an empty material",
         {{"obj_file", {{"src_file", "chair.obj"}}}},
         "",
         "",
         engine::Color::white(),
         {1, 1},
         1},
        {"nothing at all names no material",
         Json::object(),
         "",
         std::nullopt,
         engine::Color::white(),
         {1, 1},
         1},
        {"a unit that is no object", "chair", "", std::nullopt, engine::Color::white(), {1, 1}, 1},
        {"apply_picture without size",
         {{"obj_file", kObjFile}, {"apply_picture", {{"src_file", "cloth.jpg"}, {"texture", "cloth"}}}},
         "cloth.jpg",
         "cloth",
         engine::Color::white(),
         {1, 1},
         255},
        {"apply_picture size 100 by 25",
         {{"apply_picture", {{"src_file", "p.jpg"}, {"size", {{"x", 100}, {"y", 25}}}}}},
         "p.jpg",
         "",
         engine::Color::white(),
         {0.5f, 2},
         255},
        {"a picture size of 0 tiles once",
         {{"apply_picture", {{"src_file", "p.jpg"}, {"size", {{"x", 0}, {"y", 25}}}}}},
         "p.jpg",
         "",
         engine::Color::white(),
         {1, 2},
         255},
        {"red, partly transparent",
         {{"apply_picture", {{"src_file", "p.jpg"}, {"vRay_color", "255,0,0"}, {"opacity", 51}}}},
         "p.jpg",
         "",
         {1, 0, 0, 0.8f},
         {1, 1},
         204},
        {"numbers as text",
         {{"apply_picture",
           {{"src_file", "p.jpg"},
            {"vRay_color", "255, 0 ,0"},
            {"opacity", "51"},
            {"size", {{"x", "1e2"}, {"y", "25.0"}}}}}},
         "p.jpg",
         "",
         {1, 0, 0, 0.8f},
         {0.5f, 2},
         204},
        {"a short vRay_color stays white",
         {{"apply_picture", {{"src_file", "p.jpg"}, {"vRay_color", "255,0"}}}},
         "p.jpg",
         "",
         engine::Color::white(),
         {1, 1},
         255},
        {"the diffuse layer wins over apply_picture",
         {{"obj_file", kObjFile},
          {"apply_picture",
           {{"src_file", "p.jpg"}, {"vRay_color", "255,0,0"}, {"opacity", 51}, {"texture", "t"}}},
          {"multi_apply_picture",
           {{"texture", "multi"},
            {"bump", {{"src_file", "bump.jpg"}, {"size", {{"x", 10}, {"y", 10}}}}},
            {"diffuse", {{"src_file", "diffuse.jpg"}, {"size", {{"x", 200}, {"y", 50}}}}}}}},
         "diffuse.jpg",
         "multi",
         engine::Color::white(),
         {0.25f, 1},
         1},
        {"a diffuse layer without size",
         {{"multi_apply_picture", {{"diffuse", {{"src_file", "d.jpg"}}}}}},
         "d.jpg",
         "",
         engine::Color::white(),
         {1, 1},
         1},
        {"multi without diffuse falls back to apply_picture",
         {{"apply_picture", {{"src_file", "p.jpg"}, {"texture", "t"}}},
          {"multi_apply_picture", {{"texture", "multi"}, {"bump", {{"src_file", "bump.jpg"}}}}}},
         "p.jpg",
         "t",
         engine::Color::white(),
         {1, 1},
         255},
        {"multi without diffuse falls back to the obj_file",
         {{"obj_file", kObjFile}, {"multi_apply_picture", {{"texture", "multi"}}}},
         "chair.jpg",
         "HZ_wood",
         engine::Color::white(),
         {1, 1},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied out, because the OBJFILE is a temporary that ends with this statement.
        const OBJFILEValidData data = OBJFILE(c.unit).ValidData;
        EXPECT_EQ(data.picfile, c.picfile);
        EXPECT_EQ(data.material, c.material);
        EXPECT_EQ(data.color, c.color);
        EXPECT_EQ(data.tiling, c.tiling);
        EXPECT_EQ(data.offset, engine::Vector2(0, 0));
        EXPECT_FLOAT_EQ(data.opacity, c.opacity);
    }
}

TEST(OBJFILETest, FileGlossAndTransformAreCarriedOver) {
    // Numbers and numbers as text are mixed on purpose, since both forms have to be read alike.
    const OBJFILE unit(
        Json{{"obj_file", kObjFile},
             {"apply_picture",
              {{"src_file", "p.jpg"}, {"highlight", {{"hglossval", 0.25}, {"rglossval", "0.5"}}}}},
             {"transform",
              {{"position", {{"x", "10.5"}, {"y", -20}, {"z", "oops"}}},
               {"rotation", {{"x", 0}, {"y", 0}, {"z", 90}}}}}});
    EXPECT_EQ(unit.ValidData.objfile, "chair.obj");
    EXPECT_FLOAT_EQ(unit.ValidData.hglossval, 0.25f);
    EXPECT_FLOAT_EQ(unit.ValidData.rglossval, 0.5f);
    // Each axis is read on its own: "oops" costs only z, while x and y keep 10.5 and -20.
    EXPECT_EQ(unit.ValidData.position, engine::Vector3(10.5f, -20, 0))
        << "a component that is no number is 0";
    EXPECT_EQ(unit.ValidData.rotation, engine::Vector3(0, 0, 90));
}

// Lists the files in the record's order, so one comparison covers the number of units and their
// sequence.
std::vector<std::string> UnitFiles(const ProductItemData& record) {
    std::vector<std::string> files;
    for (const auto& unit : *record.OBJFILES)
        files.push_back(unit->objfile);
    return files;
}

Json Unit(const char* file) {
    return {{"obj_file", {{"src_file", file}}}};
}

TEST(ProductInfoReplyTest, SectionTakesTheFirstSkuBaseEntry) {
    // Two entries must be passed over before the match: one that is no object, and one with a
    // well-formed id under another identify. The second sku_base entry shows that the search ends
    // at the first.
    const Json reply = {{"sectionitem",
                         {"not an entry",
                          {{"identify", "door"}, {"data", {{"spu_id", {{"$id", "door-1"}}}}}},
                          {{"identify", "sku_base"},
                           {"data", {{"spu_id", {{"$id", "spu-7"}}}, {"order", {{"colour", "oak"}}}}}},
                          {{"identify", "sku_base"}, {"data", {{"spu_id", {{"$id", "spu-8"}}}}}}}}};
    ProductItemData record;
    // Starts as the section's own id, which a successful read replaces with the spu's.
    record.id = "section-1";
    ASSERT_TRUE(ProductInfoReply::ReadSection(&reply, record));
    EXPECT_EQ(record.id, "spu-7");
    EXPECT_EQ(record.type, "spu");
    EXPECT_EQ(record.ProductItemDataType, ProductItemDataType::Spu);
    // The next line follows the pointer, and a record without an order gives null.
    ASSERT_NE(record.order(), nullptr);
    EXPECT_EQ(*record.order(), (Json{{"colour", "oak"}}));

    const Json without = {{"sectionitem", {{{"identify", "door"}}}}};
    // The cast gives both elements the same pointer type, which the braced list needs.
    for (const Json* val : {&without, static_cast<const Json*>(nullptr)}) {
        ProductItemData untouched;
        untouched.id = "section-1";
        EXPECT_FALSE(ProductInfoReply::ReadSection(val, untouched));
        EXPECT_EQ(untouched.id, "section-1");
        // Sku is what a new record starts with, so the failed read has not touched the type
        // either.
        EXPECT_EQ(untouched.ProductItemDataType, ProductItemDataType::Sku);
    }
}

TEST(ProductInfoReplyTest, SkuAppendsUnitsAndKeepsASizeOfZero) {
    // Empty texts count as 0, and a size of (0, 0, 0) does not replace the one the record has: (1,
    // 2, 3) stays.
    const struct {
        const char* what;
        Json size;
        engine::Vector3 expected;
    } cases[] = {
        {"numbers and texts", {{"x", 2000}, {"y", "900"}, {"z", "800.5"}}, {2000, 900, 800.5f}},
        {"empty texts keep the former size", {{"x", ""}, {"y", ""}, {"z", ""}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Key "2" stands before "1" and the JSON type keeps insertion order, so b.obj comes first;
        // sorting by key would swap them. The entry that is no object is skipped.
        const Json reply = {{"obj_files", {{"2", Unit("b.obj")}, {"1", Unit("a.obj")}, {"x", 5}}},
                            {"size", c.size}};
        ProductItemData record;
        record.Size = {1, 2, 3};
        ASSERT_TRUE(ProductInfoReply::ReadSku(&reply, record));
        EXPECT_EQ(UnitFiles(record), (std::vector<std::string>{"b.obj", "a.obj"})) << "in the reply's order";
        EXPECT_EQ(record.Size, c.expected);
    }

    // The size is valid here but must not be taken: without usable obj_files the read gives up
    // before changing anything.
    const Json noUnits = {{"obj_files", "none"}, {"size", {{"x", 5}, {"y", 5}, {"z", 5}}}};
    for (const Json* val : {&noUnits, static_cast<const Json*>(nullptr)}) {
        ProductItemData record;
        EXPECT_FALSE(ProductInfoReply::ReadSku(val, record));
        EXPECT_TRUE(record.OBJFILES->empty());
        EXPECT_EQ(record.Size, engine::Vector3()) << "nothing is read";
    }
}

TEST(ProductInfoReplyTest, SpuAppendsPlatformUnitsAndAlwaysSetsOrderAndSize) {
    // The units of all platforms end up in one list, in the reply's order. The broken unit and the
    // platform that is only a text are left out without stopping the rest.
    const Json reply = {
        {"platforms",
         {{"a", {{"units", {{"1", Unit("top.obj")}, {"2", "broken"}, {"3", Unit("leg.obj")}}}}},
          {"b", "not a platform"},
          {"c", {{"units", {{"1", Unit("drawer.obj")}}}}}}},
        {"order", {{"size", "L"}}},
        {"size", {{"x", ""}, {"y", ""}, {"z", ""}}}};
    ProductItemData record;
    // The same empty texts that leave this size alone in an sku replace it with zeros in an spu.
    record.Size = {1, 2, 3};
    ProductInfoReply::ReadSpu(&reply, record);
    EXPECT_EQ(UnitFiles(record), (std::vector<std::string>{"top.obj", "leg.obj", "drawer.obj"}));
    ASSERT_NE(record.order(), nullptr);
    EXPECT_EQ(*record.order(), (Json{{"size", "L"}}));
    EXPECT_EQ(record.Size, engine::Vector3()) << "set even when (0, 0, 0)";

    // Reads into the same record again: the order goes, but the three units of the first read
    // stay, since reading appends and does not clear the list.
    ProductInfoReply::ReadSpu(nullptr, record);
    EXPECT_EQ(record.order(), nullptr) << "a reply without order clears it";
    EXPECT_EQ(record.OBJFILES->size(), 3u);
}

} // namespace
} // namespace app
