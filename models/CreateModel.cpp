/*
 * Builds a unit's mesh in steps joined by callbacks: fetch the model text, parse it under a new
 * child object, dress the first mesh with material, colour and gloss, then fetch and apply a
 * picture if one is named. The fetch callbacks bring only a key, under which the text or picture
 * is looked up in ResourceManager's maps. Each load makes a new Build, shared by the component and
 * the pending callbacks, and its outcome is reported at most once. Brightness can be changed
 * afterwards, starting from the base colour that the build steps leave in oldColor.
 */
#include "models/CreateModel.h"

#include "editing/ProductHighlightingController.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/utils/DateTime.h"
#include "framework/utils/NuboUtils.h"
#include "models/LoadModelLogTool.h"
#include "models/OBJLoader.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"

#include <utility>

namespace app {

// The values of one build, kept apart from the component so that the report still reaches the
// queue when the unit object is gone.
struct CreateModel::Build {
    UnitFinish report;
    bool reported = false;
    std::string objfile;
    std::optional<std::string> material;
    std::string picfile;
    float tilingX = 1, tilingY = 1;
    engine::Vector3 position, rotation;
    engine::Color color = engine::Color::white();
    float hglossval = 0, rglossval = 0;
    std::string text;
    std::int64_t start = 0;

    void Report(bool badModel, bool badPicture) {
        // The flag is set before the callback is checked, so later calls do nothing, and a build
        // without a callback counts as reported too.
        if (std::exchange(reported, true) || !report) return;
        report(objfile, badModel, badPicture);
    }
};

namespace {

std::int64_t NowMilliseconds() {
    return Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
}

// Removes "HZ_" wherever it stands, not just at the front. The search starts over after each cut,
// so a match formed by the cut goes too: "HZHZ__x" becomes "HZ_x", then "x".
std::string WithoutPrefix(std::string name) {
    for (std::size_t at; (at = name.find("HZ_")) != std::string::npos;)
        name.erase(at, 3);
    return name;
}

} // namespace

void CreateModel::LoadModel(const OBJFILE& unit, UnitFinish callback, const ProductItemData& product) {
    // Record and callback must be stored before the shorter overload runs: it copies the callback
    // into the build and passes the record's address with the model request.
    data = product;
    OnUnitFinishCallBack = std::move(callback);
    LoadModel(unit);
}

void CreateModel::LoadModel(const OBJFILE& unit) {
    const OBJFILEValidData& valid = unit.ValidData;
    std::optional<std::string> name = valid.material;
    if (name && !name->empty()) {
        name = WithoutPrefix(*name);
        mat = engine::Resources::LoadMaterial("Models/" + *name);
    }
    // Reached with no material when none was named or the named one could not be loaded. If the
    // unit names none, a material already held is kept.
    if (!mat) mat = engine::Resources::LoadMaterial("Models/default");
    IELoadMesh(valid.objfile, std::move(name), valid.picfile, valid.tiling.x, valid.tiling.y, valid.position,
               valid.rotation, valid.color, valid.hglossval, valid.rglossval);
}

void CreateModel::IELoadMesh(std::string objfile, std::optional<std::string> material, std::string picfile,
                             float tilingX, float tilingY, engine::Vector3 position, engine::Vector3 rotation,
                             engine::Color color, float hglossval, float rglossval) {
    build_ = std::make_shared<Build>();
    Build& build = *build_;
    build.report = OnUnitFinishCallBack;
    build.objfile = std::move(objfile);
    build.material = std::move(material);
    build.picfile = std::move(picfile);
    build.tilingX = tilingX;
    build.tilingY = tilingY;
    build.position = position;
    build.rotation = rotation;
    build.color = color;
    build.hglossval = hglossval;
    build.rglossval = rglossval;
    oldColor = color;
    Fetch("LoadMesh-", build.objfile, ResourceType::OBJ, 500, &data, &CreateModel::OnText, true);
}

void CreateModel::Fetch(const std::string& role, const std::string& file, ResourceType kind, int size,
                        const ProductItemData* record, void (CreateModel::*next)(const std::string& key),
                        bool forModel) {
    const engine::Ref<CreateModel> self(this);
    ResourceTool::Create(role + file)
        ->GetResource(
            file, kind,
            [self, state = build_, next, forModel](const std::string& key) {
                // With the unit gone the step cannot run, so the fetch counts as failed. forModel
                // picks the flag: (true, false) for the model, (false, true) for the picture.
                if (self)
                    (self.get()->*next)(key);
                else
                    state->Report(forModel, !forModel);
            },
            0, 0, size, record, nullptr);
}

void CreateModel::OnText(const std::string& key) {
    const std::shared_ptr<Build> build = build_;
    ResourceManager* cache = ResourceManager::Instance();
    if (cache)
        if (const auto found = cache->MOBJFiles.find(key); found != cache->MOBJFiles.end())
            build->text = found->second;
    // A key that is not in the cache and a cached but empty text end the same way, as a bad model.
    // The entry in memory is erased only if both deletions succeed.
    if (build->text.empty()) {
        // Purged, index row first, so that the next attempt downloads the file again.
        if (cache && cache->DeleteFileModel(build->objfile) && ResourceManager::DeleteFile(build->objfile))
            cache->MOBJFiles.erase(build->objfile);
        else
            engine::Debug::Log("删除缓存模型失败");
        build->Report(true, false);
        return;
    }
    // The mesh root hangs under the unit from the start: a unit destroyed while its text is parsed
    // takes the loader, and every mesh it would build, with it.
    engine::SceneObject* meshRoot = engine::SceneObject::Create("meshroot");
    meshRoot->transform()->SetParent(transform(), false);
    // The second and third coordinates change places and all are divided by 1000: (1000, 2000,
    // 3000) becomes (1, 3, 2).
    meshRoot->transform()->localPosition =
        engine::Vector3(build->position.x, build->position.z, build->position.y) / 1000.0f;
    // The same swap as for the position, with both swapped angles negated: (10, 20, 30) becomes
    // (10, -30, -20).
    meshRoot->transform()->SetLocalEulerAngles({build->rotation.x, -build->rotation.z, -build->rotation.y});
    build->start = NowMilliseconds();
    const engine::Ref<CreateModel> self(this);
    meshRoot->AddComponent<OBJLoader>()->LoadOBJUtil(build->text, [self, build](engine::SceneObject* built) {
        // The callback holds the build itself, so a failed parse or a vanished unit can still be
        // reported, both as a bad model.
        if (!built || !self) {
            build->Report(true, false);
            return;
        }
        self->OnBuilt(built);
    });
}

void CreateModel::OnBuilt(engine::SceneObject* meshRoot) {
    Build& build = *build_;
    dataBean bean;
    // Logs the text's size in units of 1024 bytes and the milliseconds since just before the parse
    // was requested; the download is not included.
    bean.Init(build.objfile, static_cast<float>(build.text.size()) / 1024.0f,
              static_cast<float>(NowMilliseconds() - build.start));
    LoadModelLogTool::Instance()->modelmeshtrans.push_back(bean);

    engine::Transform* first = meshRoot->transform()->GetChild(0);
    engine::MeshRenderer* renderer =
        first ? first->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Material* material = nullptr;
    if (renderer) {
        renderer->SetSharedMaterial(mat);
        material = renderer->material();
    }
    if (material) {
        // White means no tint and leaves the material's own colour alone. For other colours the
        // alpha is forced to 0.1 in oldColor as well, so that a later brightness change keeps it.
        if (build.color != engine::Color::white()) {
            build.color.a = 0.1f;
            oldColor.a = 0.1f;
            material->SetColor("_Color", build.color);
        }
        // A name that is present but empty selects the unit's own gloss values; a missing name
        // does not. A name made up only of "HZ_" arrives here empty as well.
        if (build.material && build.material->empty()) {
            material->SetFloat("_Metallic", build.hglossval);
            material->SetFloat("_Glossiness", build.rglossval);
            // Makes a difference only for white, which the tint step above skipped; other colours
            // are already set.
            if (build.picfile.empty()) material->SetColor("_Color", build.color);
        }
        material->SetTextureScale("_MainTex", {build.tilingX, build.tilingY});
    }
    if (renderer) renderer->SetEnabled(false);
    if (auto* outline = transform()->root()->gameObject()->GetComponent<ProductHighlightingController>())
        outline->ResetHighliting();

    // Without a picture the build ends here. Otherwise the report waits for the picture, so the
    // callback runs once for the whole unit.
    if (build.picfile.empty()) {
        build.Report(false, false);
        return;
    }
    // From here on the picture supplies the colour, so the base for brightness becomes white,
    // keeping the alpha the material has now.
    oldColor = engine::Color(1, 1, 1, material ? material->GetColor("_Color").a : 1);
    const int size = engine::SceneManager::GetActiveScene().buildIndex() == 3 ? 1000 : 512;
    Fetch("LoadTex-", build.picfile, ResourceType::ImageZip, size, nullptr, &CreateModel::OnPicture, false);
}

void CreateModel::OnPicture(const std::string& key) {
    std::shared_ptr<engine::Texture2D> picture;
    if (ResourceManager* cache = ResourceManager::Instance())
        if (const auto found = cache->MTextures.find(key); found != cache->MTextures.end())
            picture = found->second;
    // A picture missing from the cache is passed on as null; the report then marks only the
    // picture as bad, since the mesh is already built.
    LoadTex(picture);
    build_->Report(false, picture == nullptr);
}

// Relies on the mesh root being the unit's first child, and gives null when any link of the chain
// is missing.
engine::MeshRenderer* CreateModel::FirstMesh() const {
    engine::Transform* root = transform()->GetChild(0);
    engine::Transform* first = root ? root->GetChild(0) : nullptr;
    return first ? first->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}

void CreateModel::LoadTex(std::shared_ptr<engine::Texture2D> picture) {
    engine::MeshRenderer* renderer = FirstMesh();
    if (engine::Material* material = renderer ? renderer->material() : nullptr)
        material->SetTexture("_MainTex", std::move(picture));
}

void CreateModel::SetBrightness(std::int32_t scale) {
    // The two lines meet at 60: 59 gives 0.73 + 0.59 = 1.32 and 60 gives 0.25 + 1.08 = 1.33, after
    // which the factor climbs faster. The scale is not clamped.
    const float f =
        scale < 60 ? 0.73f + 0.01f * static_cast<float>(scale) : 0.25f + 0.018f * static_cast<float>(scale);
    engine::MeshRenderer* renderer = FirstMesh();
    if (engine::Material* material = renderer ? renderer->material() : nullptr)
        material->SetColor("_Color", oldColor * engine::Color(f, f, f, 1));
}

} // namespace app
