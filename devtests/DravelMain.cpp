/*
 * Connects the launcher's named buttons to handlers that each try out one piece of the product.
 * Start finds the buttons in the active scene and stores them in the component's fields; after
 * that, control comes in through clicks. Handlers that change scene go through SwitchTo, and those
 * that open UI ask Centre for a parent first. Callbacks that use the component later hold an
 * engine::Ref to it and test that before touching it. A missing object is logged as an error and
 * the handler gives up its test.
 */
#include "devtests/DravelMain.h"

#include "catalogue/RelatedGoods.h"
#include "editing/ProductHighlightingController.h"
#include "editing/ProductItemType.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/text/LzString.h"
#include "session/DataManager.h"
#include "session/Interface.h"
#include "session/ProductCategoryManager.h"
#include "shell/EventManager.h"
#include "shell/LoadingController.h"
#include "shell/MessageInput.h"
#include "shell/MessageNoTitle.h"
#include "shell/StringEnum.h"
#include "shell/UIRoot.h"

#include <cstdlib>
#include <functional>
#include <string_view>

namespace app {
namespace {

// A variable set to empty text counts as unset, so both cases give the fallback. The result is a
// copy and doesn't depend on the environment's own storage.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The first active object of that name in the active scene, depth first.
engine::SceneObject* FindNamed(engine::SceneObject& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search, even children that are active
    // themselves.
    if (!object.activeSelf()) return nullptr;
    if (object.name == name) return &object;
    for (int k = 0; k < object.transform()->childCount(); ++k)
        if (engine::SceneObject* found = FindNamed(*object.transform()->GetChild(k)->gameObject(), name))
            return found;
    return nullptr;
}

// Tries the scene's root objects in order, so the first match wins when names repeat. A name that
// isn't found is logged here, which is why callers only test for null.
engine::SceneObject* FindNamed(std::string_view name) {
    for (engine::SceneObject* root : engine::Runtime::Current().activeScene().GetRootGameObjects())
        if (engine::SceneObject* found = FindNamed(*root, name)) return found;
    engine::Debug::LogError("DravelMain: the launcher has no object \"" + std::string(name) + "\"");
    return nullptr;
}

// The parent for dialogs and panels. Null has already been logged, so callers just return.
engine::Transform* Centre() {
    UIRoot* root = UIRoot::Instance();
    if (root && root->Center) return root->Center.get();
    engine::Debug::LogError("DravelMain: no UI root to open under");
    return nullptr;
}

void SwitchTo(MScene scene) {
    if (LoadingController* loading = LoadingController::Instance())
        loading->SwitchToScene(scene);
    else
        engine::Debug::LogError("DravelMain: the launcher has no loading controller to change scene");
}

} // namespace

std::string DravelMain::DefaultLzServer() {
    return Setting("ROOMDESIGN_LZ_TEST_SERVER", "https://api.example.com");
}

std::string DravelMain::DefaultLzFileName() {
    return Setting("ROOMDESIGN_LZ_TEST_FILE", "sofa_01.obj");
}

void DravelMain::Start() {
    // The click listeners may outlive this component, so they capture this reference instead of a
    // bare this.
    const engine::Ref<DravelMain> self(this);
    // Looks up one button, stores it and hooks up its handler. A missing object is logged by
    // FindNamed and an object without a Button is logged here; in both cases the field becomes
    // null and the remaining buttons are still bound.
    auto bind = [&](const char* name, engine::Ref<engine::Button>& field, void (DravelMain::*handler)()) {
        engine::SceneObject* object = FindNamed(name);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (object && !button)
            engine::Debug::LogError(std::string("DravelMain: \"") + name + "\" is no button");
        field = button;
        if (button)
            button->onClick.Add([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind("Button_Close", Button_Close, &DravelMain::OnClose);
    // A plain holder object without a Button, so it is looked up directly and not through bind.
    UIButtons = FindNamed("UIButtons");
    bind("Button_AddModel", Button_AddModel, &DravelMain::OnAddModel);
    bind("Button_BoxTest", Button_BoxTest, &DravelMain::OnBoxTest);
    bind("Button_AR", Button_AR, &DravelMain::OnDravelAR);
    bind("Button_LZ_Test", Button_LZ_Test, &DravelMain::OnLZ_Test);
    bind("Button_ScrollViewRuler_Show", Button_ScrollViewRuler_Show, &DravelMain::OnButton_ScrollViewRuler);
    bind("Button_ScrollViewRuler_Change", Button_ScrollViewRuler_Change,
         &DravelMain::OnButton_ScrollViewRuler_Change);
    bind("Button_ProductPanel", Button_ProductPanel, &DravelMain::OnButton_ProductPanel);
    bind("Button_StartCoroutineManager", Button_StartCoroutineManager, &DravelMain::OnStartCoroutineManager);
    bind("Button_RelatedGoods", Button_RelatedGoods, &DravelMain::OnRelatedGoods);
    bind("Button_ProductDetailInfo", Button_ProductDetailInfo, &DravelMain::OnProductDetailInfo);
    bind("Button_MessageNoTitle", Button_MessageNoTitle, &DravelMain::OnMessageNoTitle);
    bind("Button_MessageInput", Button_MessageInput, &DravelMain::OnMessageInput);
}

void DravelMain::OnClose() {
    engine::Debug::Log("111");
    // ScanTip is tested before its component is asked for, so an empty field and an object without
    // the controller both end in the same error.
    if (auto* outline = ScanTip ? ScanTip->GetComponent<ProductHighlightingController>() : nullptr)
        outline->HighlightingOn();
    else
        engine::Debug::LogError("DravelMain: ScanTip has no product outline");
}

void DravelMain::OnAddModel() {
    // The index is stored before the scene change is requested, so code that runs after the change
    // finds 2 in the session. Without a session the change is still requested.
    if (DataManager* session = DataManager::Instance())
        session->sceneIndex = 2; // the editor scene
    else
        engine::Debug::LogError("DravelMain: no design session to set the scene index of");
    SwitchTo(MScene::Loading);
}

void DravelMain::OnBoxTest() {
    SwitchTo(MScene::BoxTest);
}

void DravelMain::OnDravelAR() {
    SwitchTo(MScene::DravelAR);
}

void DravelMain::OnLZ_Test() {
    StartRoutine(lztest());
}

// Fetches one compressed file and keeps its unpacked text in result. The request runs across
// frames, so result holds its former value until the reply is in.
engine::Routine DravelMain::lztest() {
    engine::net::HttpRequest request;
    // The parts are joined as they are, so lzServer must not end in a slash and lzFileName must
    // already be fit for a URL.
    request.url = lzServer + "/page/olvey/readFile/read/filename/" + lzFileName;
    engine::net::HttpOperation fetch = engine::net::HttpClient::Send(std::move(request));
    while (!fetch.done())
        co_await engine::NextFrame{};
    // Text that can't be decompressed gives no value; result then becomes empty, and an empty line
    // is logged.
    result = engine::LzString::decompressFromBase64(fetch.response().body).value_or("");
    engine::Debug::Log(result);
}

void DravelMain::OnButton_ScrollViewRuler() {
    // The field keeps the newest ruler, which is the one OnButton_ScrollViewRuler_Change acts on.
    if (engine::Transform* centre = Centre()) scrollViewRuler = ScrollViewRuler::Show(centre, 3, 7);
}

void DravelMain::OnButton_ScrollViewRuler_Change() {
    if (scrollViewRuler)
        scrollViewRuler->ChangeValue(2, 8);
    else
        engine::Debug::LogError("DravelMain: no ruler open to change");
}

void DravelMain::OnButton_ProductPanel() {
    const engine::Ref<DravelMain> self(this);
    // The panel is opened from the callback, not directly after the call, so it waits until the
    // category manager reports back. By then this component may be gone, hence the test of self.
    ProductCategoryManager::Instance().InitChoiceItem([self] {
        if (!self) return;
        // A panel from an earlier click is shown again instead of a second one being created.
        if (self->productPanel) {
            self->productPanel->gameObject()->SetActive(true);
            return;
        }
        if (engine::Transform* centre = Centre())
            self->productPanel = ProductPanel::Show(centre, ProductItemType::Normal);
    });
}

// Logs its first line ten times, yielding half a second after each, and then the second line: 10 x
// 0.5 makes about five seconds if the runner waits the full time.
StepRoutine DravelMain::TestMStartCoroutine() {
    num = 0;
    while (num < 10) {
        ++num;
        engine::Debug::Log("-------1----------");
        co_yield engine::Seconds{0.5};
    }
    engine::Debug::Log("-------2----------");
}

void DravelMain::OnStartCoroutineManager() {
    // The listener is attached after the runner has been constructed with its routine. Each click
    // adds another runner, and earlier ones stay in the list.
    auto& run = runs_.emplace_back(std::make_shared<MStartCoroutine>(TestMStartCoroutine(), true));
    run->Finished.Add([](bool manual) {
        engine::Debug::Log(std::string("------------3---------") + (manual ? "true" : "false"));
    });
}

void DravelMain::OnRelatedGoods() {
    const engine::Ref<DravelMain> self(this);
    // Registering comes before the strip is shown, so a pick can't arrive while nobody listens. A
    // refused registration leaves the earlier strip's listener in place.
    EventManager& bus = EventManager::Instance();
    // The bus holds one listener a key: while an earlier strip is open this click opens nothing.
    if (!bus.RegisterEvent(EventKey::OnRelatedGoodstItemSelect, [self](const std::any& obj) {
            if (self) self->OnSelectProductItem(obj);
        })) {
        engine::Debug::LogError("DravelMain: a related-goods strip is already open");
        return;
    }
    // With no centre the condition below stops early: Show isn't called and the listener is
    // dropped at once.
    engine::Transform* centre = Centre();
    // Without a strip nothing would ever drop the listener, and later clicks would all be refused.
    if (!centre || !RelatedGoods::Show(centre, relatedGoodsId, relatedGoodsClassify))
        bus.RemoveListening(EventKey::OnRelatedGoodstItemSelect);
}

void DravelMain::OnSelectProductItem(const std::any& obj) {
    // The pointer form of any_cast gives null for a different stored type instead of throwing. The
    // type must match exactly, so the sender has to store a ProductItem*; the second test covers a
    // null pointer inside the any.
    ProductItem* const* tile = std::any_cast<ProductItem*>(&obj);
    if (tile && *tile) engine::Debug::Log("---------------" + (*tile)->productItemData.name);
}

void DravelMain::OnProductDetailInfo() {
    DataManager* session = DataManager::Instance();
    if (!session) {
        engine::Debug::LogError("DravelMain: no design session to send the product-detail request");
        return;
    }
    // The reply goes to an empty callback, so this handler only exercises sending the request.
    session->CreateInterface()->getProductDetail(param1, param2, nullptr, [](const Interface::Json*) {});
}

void DravelMain::OnMessageNoTitle() {
    engine::Transform* centre = Centre();
    if (!centre) return;
    // The callbacks hold copies of the texts taken at the click, so later changes to the fields
    // don't alter what is logged. Cancel logs param2 and confirm logs param3.
    MessageNoTitle::Show(
        param1, param2, param3, centre, [cancel = param2] { engine::Debug::Log(cancel); },
        [ok = param3] { engine::Debug::Log(ok); });
}

void DravelMain::OnMessageInput() {
    engine::Transform* centre = Centre();
    if (!centre) return;
    // Here the dialog takes one more text, so cancel logs param3 and confirm logs param4. The two
    // strings handed to the confirm callback are ignored.
    MessageInput::Show(
        param1, param2, param3, param4, centre, [cancel = param3] { engine::Debug::Log(cancel); },
        [ok = param4](const std::string&, const std::string&) { engine::Debug::Log(ok); }, nullptr);
}

} // namespace app
