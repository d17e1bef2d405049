#include "models/CreateModel.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "models/LoadModelLogTool.h"
#include "session/DBFileManager.h"
#include "session/DataManager.h"
#include "session/ResourceManager.h"
#include "tests/engine/math/Near.h"
#include "tests/support/Harness.h"
#include "tests/support/SceneQuery.h"
#include "tests/support/StandInServer.h"

#include <gtest/gtest.h>

namespace {

using namespace app;
using engine::Near;
using Json = nlohmann::ordered_json;

const char* kQuad = "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\no panel\nusemtl m\nf 1 2 3 4\n";

struct Report {
    std::string objfile;
    bool badModel = false;
    bool badPicture = false;
};

// A unit object under a placeholder root, the file cache, and a file server that has no files.
class CreateModelTest : public testing::Test {
  protected:
    void SetUp() override {
        previousSink = engine::Debug::SetSink(
            [this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        cache = engine::SceneObject::Create("ResourceManager")->AddComponent<ResourceManager>();
        DataManager::loadingHttp() = server.Address() + "/files/";
        server.ServeFolder("/files/", run.dataFolder() / "served");
    }
    void TearDown() override {
        DataManager::loadingHttp() = FileServerAddress::BuiltInTemplate();
        engine::Debug::SetSink(previousSink);
    }

    // Starts the unit's build; the reports land in `reports`.
    CreateModel* Build(const Json& unitObject, const std::string& text = kQuad) {
        OBJFILE unit(unitObject);
        cache->MOBJFiles[unit.ValidData.objfile] = text;
        engine::SceneObject* placeholder = engine::SceneObject::Create("placeholder");
        engine::SceneObject* object = engine::SceneObject::Create(unit.ValidData.objfile);
        object->transform()->SetParent(placeholder->transform(), false);
        auto* model = object->AddComponent<CreateModel>();
        ProductItemData product;
        product.id = "p1";
        model->LoadModel(
            unit,
            [this](const std::string& file, bool bad, bool badPic) {
                reports.push_back({file, bad, badPic});
            },
            product);
        return model;
    }
    bool Reported() {
        const bool done = run.RunUntilReal([this] { return !reports.empty(); }, 5, 3);
        EXPECT_LE(reports.size(), 1u) << "one report per unit";
        return done;
    }
    static Json Unit(const std::string& objfile, Json applyPicture = nullptr, std::string shader = "") {
        Json unit = {{"obj_file", {{"src_file", objfile}, {"default_pic", ""}, {"default_shader", shader}}}};
        if (!applyPicture.is_null()) unit["apply_picture"] = std::move(applyPicture);
        return unit;
    }
    static engine::Material& MaterialOf(CreateModel& model) { return *model.FirstMesh()->material(); }

    test::Harness run;
    testing_support::StandInServer server;
    ResourceManager* cache = nullptr;
    std::vector<Report> reports;
    std::vector<std::string> log;
    engine::Debug::Sink previousSink;
};

TEST_F(CreateModelTest, MaterialNamesLoseEveryPrefixAndFallBackToTheDefault) {
    const struct {
        const char* texture;
        const char* material; // the name of the material the unit ends with
        bool glossFromUnit;
    } cases[] = {{"HZ_wood", "wood", false},
                 {"meHZ_tal", "metal", false},
                 {"HZ_nosuch", "default", false},
                 {"", "default", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        reports.clear();
        CreateModel* model =
            Build(Unit(std::string("u-") + c.texture + ".obj",
                       {{"texture", c.texture}, {"highlight", {{"hglossval", 0.3}, {"rglossval", 0.7}}}}));
        ASSERT_TRUE(Reported());
        EXPECT_FALSE(reports[0].badModel);
        EXPECT_EQ(model->mat->name, c.material);
        engine::Material& material = MaterialOf(*model);
        EXPECT_NE(&material, model->mat.get()) << "the renderer's own instance";
        EXPECT_FLOAT_EQ(material.GetFloat("_Metallic"),
                        c.glossFromUnit ? 0.3f : model->mat->GetFloat("_Metallic"));
        EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"),
                        c.glossFromUnit ? 0.7f : model->mat->GetFloat("_Glossiness"));
        EXPECT_FALSE(model->FirstMesh()->enabled()) << "hidden until the queue shows the product";
    }
}

TEST_F(CreateModelTest, ColourTilingAndBrightness) {
    CreateModel* red = Build(Unit("red.obj", {{"vRay_color", "255,0,0"},
                                              {"opacity", 51},
                                              {"texture", "HZ_wood"},
                                              {"size", {{"x", 100}, {"y", 25}}}}));
    ASSERT_TRUE(Reported());
    EXPECT_TRUE(Near(MaterialOf(*red).GetColor("_Color"), engine::Color(1, 0, 0, 0.1f)));
    EXPECT_TRUE(Near(MaterialOf(*red).GetTextureScale("_MainTex"), engine::Vector2(0.5f, 2)));
    const struct {
        int scale;
        float factor;
    } steps[] = {{0, 0.73f}, {29, 1.02f}, {59, 1.32f}, {60, 1.33f}, {100, 2.05f}};
    for (const auto& step : steps) {
        red->SetBrightness(step.scale);
        EXPECT_TRUE(Near(MaterialOf(*red).GetColor("_Color"), engine::Color(step.factor, 0, 0, 0.1f)))
            << step.scale;
    }

    reports.clear();
    CreateModel* white = Build(Unit("white.obj", {{"highlight", {{"hglossval", 0.2}, {"rglossval", 0.4}}}}));
    ASSERT_TRUE(Reported());
    EXPECT_TRUE(Near(MaterialOf(*white).GetColor("_Color"), engine::Color::white()));
    EXPECT_FLOAT_EQ(MaterialOf(*white).GetFloat("_Metallic"), 0.2f);
}

TEST_F(CreateModelTest, PicturesComeFromTheCacheOrAreReportedMissing) {
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    cache->MTextures["oak.png_0_0_512"] = picture;
    CreateModel* pictured = Build(Unit("chair.obj", {{"src_file", "oak.png"}, {"vRay_color", "255,0,0"}}));
    ASSERT_TRUE(Reported());
    EXPECT_FALSE(reports[0].badPicture);
    EXPECT_EQ(MaterialOf(*pictured).GetTexture("_MainTex"), picture);
    pictured->SetBrightness(29);
    EXPECT_TRUE(Near(MaterialOf(*pictured).GetColor("_Color"), engine::Color(1.02f, 1.02f, 1.02f, 0.1f)))
        << "a pictured unit brightens white, not its colour";

    reports.clear();
    Build(Unit("table.obj", {{"src_file", "missing.png"}}));
    ASSERT_TRUE(Reported());
    EXPECT_FALSE(reports[0].badModel);
    EXPECT_TRUE(reports[0].badPicture);
    EXPECT_FALSE(cache->MTextures.contains("missing.png_0_0_512"));
}

TEST_F(CreateModelTest, TheARSceneAsksForLargerPictures) {
    std::vector<engine::SceneBuild> scenes;
    for (int i = 0; i < 4; ++i)
        scenes.push_back({i, "scene" + std::to_string(i), [] {}});
    engine::SceneManager::SetBuildList(std::move(scenes));
    engine::SceneManager::LoadScene(3);
    run.Frame();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 3);
    cache->MTextures["oak.png_0_0_1000"] = std::make_shared<engine::Texture2D>(2, 2);
    Build(Unit("ar.obj", {{"src_file", "oak.png"}}));
    ASSERT_TRUE(Reported());
    EXPECT_FALSE(reports[0].badPicture);
}

TEST_F(CreateModelTest, AnEmptyTextIsABadModelAndPurgesTheCachedCopy) {
    ResourceManager::WriteFile("empty.obj", "stale");
    cache->AddFileModel({"empty.obj", 5, {"p1"}});
    Build(Unit("empty.obj"), "");
    ASSERT_EQ(reports.size(), 1u) << "reported at once";
    EXPECT_TRUE(reports[0].badModel);
    EXPECT_FALSE(ResourceManager::CheckFile("empty.obj"));
    EXPECT_EQ(cache->GetFileModelByName("empty.obj"), nullptr);
    EXPECT_FALSE(cache->MOBJFiles.contains("empty.obj"));

    reports.clear();
    Build(Unit("noise.obj"), "v 1 2\nf 1 2 3\n");
    ASSERT_TRUE(Reported());
    EXPECT_TRUE(reports[0].badModel);
    EXPECT_TRUE(cache->MOBJFiles.contains("noise.obj")) << "an unparsable text stays cached";
}

TEST_F(CreateModelTest, AUnitDestroyedWhileParsingReportsOnceAndLeavesNoMeshes) {
    // Long enough to parse that the unit is gone before the parse ends.
    std::string big = "v 0 0 0\nv 0 1 0\nv 1 0 0\no panel\nusemtl m\n";
    for (int i = 0; i < 400000; ++i)
        big += "f 1 2 3\n";
    CreateModel* model = Build(Unit("gone.obj"), big);
    engine::Destroy(model->transform()->parent()->gameObject());
    run.Frame();
    ASSERT_TRUE(Reported());
    EXPECT_TRUE(reports[0].badModel);
    EXPECT_EQ(test::CountNamed("panel"), 0);
    EXPECT_EQ(test::CountNamed("meshroot"), 0);
}

TEST_F(CreateModelTest, LoadStatisticsNameTheUnit) {
    LoadModelLogTool::Instance()->CleanData();
    Build(Unit("stats.obj"));
    ASSERT_TRUE(Reported());
    ASSERT_EQ(LoadModelLogTool::Instance()->modelmeshtrans.size(), 1u);
    const dataBean& bean = LoadModelLogTool::Instance()->modelmeshtrans[0];
    EXPECT_EQ(bean.name, "stats.obj");
    EXPECT_FLOAT_EQ(bean.size, static_cast<float>(std::string(kQuad).size()) / 1024);
    EXPECT_GE(bean.loadtime, 0);
}

} // namespace
