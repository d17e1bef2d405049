/*
 * Turns queued products into visible models: AddDaata fills the queue and starts CheckTask, which
 * hands one product at a time to InitOBJFILE and waits. InitOBJFILE starts a CreateModel for each
 * unit, whose callbacks count down in a shared Assembly, and then ends in Show or in a warning
 * whose closing runs Discard. A product's placeholder must be in TheBlueBox before its turn comes.
 * The runner takes the next product when activeIndex is back at 0 and goon is true, which it is
 * not while a warning is open.
 */
#include "models/ModelPool.h"

#include "editing/EditRecords.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "framework/utils/DateTime.h"
#include "framework/utils/NuboUtils.h"
#include "models/CreateModel.h"
#include "models/LoadModelLogTool.h"
#include "session/Interface.h"
#include "session/OBJFILE.h"
#include "session/ResourceManager.h"
#include "session/SceneDataController.h"
#include "shell/EventManager.h"
#include "shell/FormatNumber.h"
#include "shell/MessageOnlyClose.h"
#include "shell/SessionHub.h"
#include "shell/UIRoot.h"
#include "shell/WarningMessage.h"
#include "shell/WarningPanel.h"
#include "shell/WarningWindowClicked.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {

engine::Ref<ModelPool> s_instance;

std::int64_t NowMilliseconds() {
    return Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
}

engine::Transform* UiRoot() {
    UIRoot* root = UIRoot::Instance();
    return root ? root->transform() : nullptr;
}

// Passes null through, so callers can hand over a child that may not exist.
engine::MeshRenderer* Renderer(engine::Transform* object) {
    return object ? object->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}

void Deselect() {
    if (ProductsController* products = ProductsController::Instance()) products->SetCurrentProduct(nullptr);
}

void Append(engine::Transform* product) {
    if (ProductsController* products = ProductsController::Instance(); products && product)
        products->products.emplace_back(product);
}

void Remove(engine::Transform* product) {
    if (ProductsController* products = ProductsController::Instance(); products && product)
        products->RemoveProduct(product);
}

} // namespace

// What one product's assembly has heard from its units.
struct ModelPool::Assembly {
    // Units started that have not reported yet; both the Limit and the final wait go by it.
    int pending = 0;
    bool badModel = false;
    bool badPicture = false;
    bool overtime = false;
    std::vector<std::string> finished;
    // The last bad unit to report; an earlier one is overwritten.
    std::string badobj;
};

nlohmann::ordered_json ModelErrBean::ToJson() const {
    // The two optional fields are written as null when unset, so a record has the same five keys
    // in the same order whatever the error.
    return {
        {"id", id},
        {"errtype", errtype},
        {"loadingtime", loadingtime},
        {"finishedobj", finishedobj ? nlohmann::ordered_json(*finishedobj) : nlohmann::ordered_json(nullptr)},
        {"badobj", badobj ? nlohmann::ordered_json(*badobj) : nlohmann::ordered_json(nullptr)}};
}

void ModelErrBean::WriteLog() const {
    // Compact output on one line, with characters beyond ASCII escaped.
    ResourceManager::WriteLog("modelerrlog", ToJson().dump(-1, ' ', true));
}

ModelPool* ModelPool::Instance() {
    return s_instance.get();
}

void ModelPool::Awake() {
    s_instance = this;
}

void ModelPool::OnDestroy() {
    // A pool that is no longer the current one must not clear its successor's entry.
    if (s_instance.get() == this) s_instance = {};
}

engine::Transform* ModelPool::CreateBlueBox(const Product& product) {
    engine::SceneObject* box = engine::Resources::Instantiate("Cube");
    if (!box) return nullptr;
    engine::Transform& placeholder = *box->transform();
    const ProductItemData& p = *product;
    box->name = std::to_string(p.uid);
    // Product data has y and z the other way round from the scene, and is a thousand times larger:
    // (2000, 500, 1000) becomes (2, 1, 0.5).
    placeholder.SetPosition(engine::Vector3(p.model_Position.x, p.model_Position.z, p.model_Position.y) /
                            1000.0f);
    placeholder.SetRotation(engine::Quaternion::Euler({p.model_angle.x, -p.model_angle.z, -p.model_angle.y}));
    const SceneDataController* scene = SceneDataController::Instance();
    // Scale, Length, Heigth and Width all act as percentages. With a scene scale of 1, a Scale of
    // 50 gives k = 0.5, and a Length of 200 then gives 0.5 * 200 / 100 = 1 along x.
    const float k = (scene ? scene->scale : 1.0f) * static_cast<float>(p.Scale) / 100.0f;
    placeholder.localScale =
        engine::Vector3(k * static_cast<float>(p.Length), k * static_cast<float>(p.Heigth),
                        k * static_cast<float>(p.Width)) /
        100.0f;
    box->AddComponent<ProductsInfo>()->productItemData = product;
    box->AddComponent<ProductHighlightingController>();
    // Placement types above 2 keep the box of the "Cube" resource for now; Show fits them once the
    // model is there.
    FitBox(placeholder, p, false);
    Append(&placeholder);
    // InitOBJFILE finds the placeholder through this entry; without it the product is reported as
    // not assembled.
    TheBlueBox[p.uid] = &placeholder;

    if (p.sourceIndex == 1) {
        // Until the first tip has been closed, selection is put off to OnTipClosed. If several
        // such products arrive before that, the last one is selected.
        if (firstTime) {
            theFirstProduct = &placeholder;
            EventManager::Instance().TriggerEvent(EventKey::OnFirstTipClose, false);
            // The tip can outlive the pool, so its callback checks a reference instead of using
            // this directly.
            const engine::Ref<ModelPool> self(this);
            MessageOnlyClose::Show(UiRoot(), [self] {
                if (self) self->OnTipClosed();
            });
        } else if (ProductsController* products = ProductsController::Instance()) {
            products->SetCurrentProduct(&placeholder);
            if (auto* outline = box->GetComponent<ProductHighlightingController>()) outline->HighlightingOn();
        }
    }
    return &placeholder;
}

void ModelPool::CreateBlueBox(const std::vector<Product>& products) {
    for (const Product& product : products)
        CreateBlueBox(product);
}

void ModelPool::OnTipClosed() {
    EventManager::Instance().TriggerEvent(EventKey::OnFirstTipClose, true);
    firstTime = false;
    if (ProductsController* products = ProductsController::Instance())
        products->SetCurrentProduct(theFirstProduct.get());
    if (UIRoot* root = UIRoot::Instance())
        if (auto* backdrop = root->gameObject()->GetComponentInChildren<WarningWindowClicked>())
            engine::Destroy(backdrop->gameObject());
    // Comes after the trigger above, which the listeners still have to hear; with firstTime now
    // false, CreateBlueBox does not raise the event again.
    EventManager::Instance().RemoveListening(EventKey::OnFirstTipClose);
}

void ModelPool::FitBox(engine::Transform& placeholder, const ProductItemData& product, bool othersAsCeiling) {
    const int type = product.productsType();
    // Type 0 is centred above its origin, type 1 behind it along z, and type 2 below it; higher
    // types count as type 2 when asked, or are left alone.
    if (type > 2 && !othersAsCeiling) return;
    const engine::Vector3 S = product.Size;
    // Swaps y and z as for the position. A Size of (800, 600, 2000) gives (0.8, 2, 0.6), with the
    // centre at y = 1 for type 0, z = -0.3 for type 1 and y = -1 for type 2.
    const engine::Vector3 size = engine::Vector3(S.x, S.z, S.y) / 1000.0f;
    const engine::Vector3 center = type == 0   ? engine::Vector3(0, S.z / 2000, 0)
                                   : type == 1 ? engine::Vector3(0, 0, -S.y / 2000)
                                               : engine::Vector3(0, -S.z / 2000, 0);
    if (auto* collider = placeholder.gameObject()->GetComponent<engine::BoxCollider>()) {
        collider->size = size;
        collider->center = center;
    }
    // Child 0 is the visual box; the units are added behind it, so this index stays valid.
    if (engine::Transform* box = placeholder.GetChild(0)) {
        box->localScale = size;
        box->localPosition = center;
    }
}

void ModelPool::RunQueue() {
    // Exe stays true from here until RemoveDaata empties the queue, so adding to a running queue
    // does not start a second runner.
    if (Exe) return;
    Exe = true;
    StartRoutine(CheckTask());
}

void ModelPool::AddDaata(Product product) {
    // With A in flight and B waiting, activeIndex is 1 and a new C gives A, C, B; the latest
    // addition goes ahead of those already waiting. The minimum keeps the position within the
    // list.
    ProductItemDatas.insert(ProductItemDatas.begin() +
                                std::min<std::size_t>(activeIndex, ProductItemDatas.size()),
                            std::move(product));
    RunQueue();
}

void ModelPool::AddDaata(const std::vector<ProductItemData>& products) {
    std::vector<Product> queue;
    for (const ProductItemData& product : products)
        queue.push_back(std::make_shared<ProductItemData>(product));
    // Products with equally many units keep the order they had in the design.
    std::stable_sort(queue.begin(), queue.end(), [](const Product& a, const Product& b) {
        return a->OBJFILES->size() < b->OBJFILES->size();
    });
    // Placeholders come before the queue starts, since the runner looks them up by uid.
    CreateBlueBox(queue);
    ProductItemDatas = std::move(queue);
    RunQueue();
}

void ModelPool::RemoveDaata(std::int64_t uid) {
    const auto found = std::find_if(ProductItemDatas.begin(), ProductItemDatas.end(),
                                    [uid](const Product& product) { return product->uid == uid; });
    if (found != ProductItemDatas.end()) ProductItemDatas.erase(found);
    // Lets the next AddDaata start a runner again.
    if (ProductItemDatas.empty()) Exe = false;
}

void ModelPool::StopObjfile(std::int64_t uid) {
    // Wraps to a huge number when activeIndex is 0, which is why the test below checks activeIndex
    // first.
    const std::size_t inFlight = static_cast<std::size_t>(activeIndex) - 1;
    if (activeIndex > 0 && inFlight < ProductItemDatas.size() && ProductItemDatas[inFlight]->uid == uid &&
        Objfile) {
        // The stopped routine will not call its done callback, so the removal and the countdown
        // that callback would make are done here. Without them the runner would wait forever. The
        // handle is zeroed so that it is not stopped twice.
        StopRoutine(std::exchange(Objfile, 0));
        RemoveDaata(uid);
        activeIndex -= 1;
        return;
    }
    const auto found = std::find_if(ProductItemDatas.begin(), ProductItemDatas.end(),
                                    [uid](const Product& product) { return product->uid == uid; });
    // A waiting product sits behind the one in flight, so activeIndex does not change.
    if (found != ProductItemDatas.end()) ProductItemDatas.erase(found);
}

engine::Routine ModelPool::CheckTask() {
    while (!ProductItemDatas.empty() && static_cast<std::size_t>(activeIndex) < ProductItemDatas.size()) {
        engine::Debug::Log("加载开始");
        const std::int64_t start = NowMilliseconds();
        LoadModelLogTool* statistics = LoadModelLogTool::Instance();
        statistics->CleanData();
        // A copy of the shared pointer, so the product survives its removal from the queue.
        const Product product = ProductItemDatas[static_cast<std::size_t>(activeIndex)];
        statistics->modelname = product->name;
        const engine::Ref<ModelPool> self(this);
        // The callback runs when the units are finished or given up, before the product is shown
        // or a warning opened; totaltime therefore leaves those out.
        Objfile = StartRoutine(InitOBJFILE(product, [self, start](std::int64_t uid) {
            if (!self) return;
            if (LoadModelLogTool* log = LoadModelLogTool::Instance())
                log->totaltime = std::to_string(NowMilliseconds() - start);
            engine::Debug::Log("--------------------1------------");
            self->RemoveDaata(uid);
            self->activeIndex -= 1;
            engine::Debug::Log("加载结束");
        }));
        activeIndex += 1;
        // activeIndex falls back to 0 through the callback or StopObjfile; goon turns true again
        // when the user closes the warning.
        co_await engine::Until{[this] { return activeIndex <= 0 && goon; }};
    }
    co_await engine::NextFrame{};
    co_await engine::Until{[this] { return activeIndex <= 0; }};
}

engine::Routine ModelPool::InitOBJFILE(Product product, std::function<void(std::int64_t uid)> done) {
    const float start = engine::Time::realtimeSinceStartup();
    // An unknown uid yields an empty reference, which the check below catches. A reference is kept
    // because the user may delete the placeholder during the waits.
    const engine::Ref<engine::Transform> placeholder = TheBlueBox[product->uid];
    // Shared with the unit callbacks, which may still report after this routine has timed out or
    // been stopped.
    auto state = std::make_shared<Assembly>();
    if (!placeholder) {
        engine::Debug::LogError("the product " + product->id + " has no placeholder: it is not assembled");
        done(product->uid);
        co_return;
    }
    for (const std::shared_ptr<OBJFILE>& unit : *product->OBJFILES) {
        // With a Limit of 10, the eleventh unit starts only after one of the first ten has
        // reported.
        while (state->pending >= Limit)
            co_await engine::NextFrame{};
        if (!placeholder) break;
        // Counted before LoadModel, so that a report arriving at once still finds its unit in the
        // count.
        state->pending += 1;
        engine::SceneObject* unitObject = engine::SceneObject::Create(unit->ValidData.objfile);
        unitObject->transform()->SetParent(placeholder.get(), false);
        unitObject->AddComponent<CreateModel>()->LoadModel(
            *unit,
            [state](const std::string& objfile, bool badModel, bool badPicture) {
                if (badModel) {
                    state->badModel = true;
                    state->badobj = objfile;
                } else {
                    state->finished.push_back(objfile);
                }
                // A bad picture is remembered but does not make the model bad; such a unit can
                // still be in the finished list.
                state->badPicture = state->badPicture || badPicture;
                state->pending -= 1;
            },
            *product);
    }
    while (state->pending > 0) {
        // The clock started at the top of the routine, so time spent starting units counts towards
        // overtimeval.
        if (engine::Time::realtimeSinceStartup() - start > static_cast<float>(overtimeval)) {
            state->overtime = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    // Frees the queue slot before the outcome is handled. There is no wait between this and goon
    // turning false in warn, so the runner cannot slip past an opening warning.
    done(product->uid);

    const std::string seconds = FormatNumber(engine::Time::realtimeSinceStartup() - start);
    // A missing picture alone only brings a notice: the product is still shown below and the queue
    // is not held.
    if (state->badPicture && !state->overtime && !state->badModel) {
        ModelErrBean{product->id, "badpic", seconds, std::nullopt, std::nullopt}.WriteLog();
        WarningMessage::Show(SessionHub::Language("nopic"), UiRoot(), engine::Vector3::zero(), true, 2, {});
    }
    const engine::Ref<ModelPool> self(this);
    const auto warn = [&](const char* key) {
        goon = false;
        // The panel closes after this routine has ended, so its callback holds copies and nothing
        // from the routine's frame.
        WarningPanel::Show(SessionHub::Language(key), UiRoot(), [self, placeholder] {
            if (self) self->Discard(placeholder);
        });
    };
    // Overtime outranks a bad model when both occurred. A placeholder deleted meanwhile is handled
    // as a bad model, and Discard then just releases the queue.
    if (state->overtime) {
        ModelErrBean{product->id, "overtime", std::to_string(overtimeval), state->finished, std::nullopt}
            .WriteLog();
        warn("loadmodelovertime");
    } else if (state->badModel || !placeholder) {
        ModelErrBean{product->id, "badmodel", seconds, state->finished, state->badobj}.WriteLog();
        engine::Debug::Log("--------------------2------------");
        warn("badmodel");
    } else {
        Show(*placeholder, *product, seconds);
    }
}

void ModelPool::Show(engine::Transform& placeholder, const ProductItemData& product,
                     const std::string& seconds) {
    engine::Debug::Log("--------------------3------------");
    // Only products added by replacing (2) or as new (1) leave an edit record; for other values,
    // such as those of a stored design, none is made here.
    if (product.addsource == 2)
        RecordReplace(product.replaceproduct.get(), &placeholder);
    else if (product.addsource == 1)
        RecordCreateNew(&placeholder);
    if (ResourceManager* cache = ResourceManager::Instance()) {
        // The usage row is looked up by the product's id, not its display name; a first use
        // creates it with a count of 1.
        if (DBProduct* row = cache->GetProductByName(product.id)) {
            row->UseCount += 1;
            row->UseTime = std::to_string(NowMilliseconds());
            cache->UpdateProduct(*row);
        } else {
            cache->AddProduct({product.id, std::to_string(NowMilliseconds()), 1});
        }
    }
    HttpLoadBean{product.id, "loadmodelfinished", seconds}.WriteLog();
    // Only the renderer is switched off. The box object stays as child 0 and its collider keeps
    // serving the product.
    if (engine::MeshRenderer* box = Renderer(placeholder.GetChild(0))) box->SetEnabled(false);
    for (CreateModel* unit : placeholder.gameObject()->GetComponentsInChildren<CreateModel>())
        unit->SetBrightness(product.Brightness);
    FitBox(placeholder, product, true);
    // Starts at 1 to skip the visual box. Each unit object has its mesh root as child 0, and the
    // first mesh below that is the one kept hidden until now.
    for (int i = 1; i < placeholder.childCount(); ++i) {
        engine::Transform* meshRoot = placeholder.GetChild(i)->GetChild(0);
        if (engine::MeshRenderer* first = Renderer(meshRoot ? meshRoot->GetChild(0) : nullptr)) {
            first->SetEnabled(true);
            // Only type 0 products keep the shadows of these meshes.
            if (product.productsType() != 0) first->shadowCastingMode = engine::ShadowCastingMode::Off;
        }
    }
    engine::Debug::Log("the product " + product.id + " is shown with its " +
                       std::to_string(product.OBJFILES->size()) + " model units");
}

void ModelPool::Discard(engine::Ref<engine::Transform> placeholder) {
    // Set before the check, so that the queue goes on even when the placeholder is already gone.
    goon = true;
    if (!placeholder) return;
    ProductsController* products = ProductsController::Instance();
    if (products && products->CurrentProduct() == placeholder.get()) Deselect();
    Remove(placeholder.get());
    // Must run before the destroy below, since the product record is reached through a component
    // of the placeholder.
    if (auto* info = placeholder->GetComponent<ProductsInfo>(); info && info->productItemData)
        ProductsInfo::ShowReplaced(*info->productItemData);
    engine::Destroy(placeholder->gameObject());
}

} // namespace app
