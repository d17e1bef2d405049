#include "catalogue/ProductPanel.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "scenes/LittleWindowsController.h"
#include "scenes/MenuButtonsController.h"
#include "scenes/PanelManager.h"
#include "session/ResourceManager.h"
#include "shell/HUDShowErrMsg.h"
#include "shell/MessageInput.h"
#include "shell/MessageNoTitle.h"
#include "shell/UIRoot.h"
#include "shell/WarningWindowClicked.h"
#include "tests/scenes/EditorSession.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using app::DataManager;
using app::LittleWindowsController;
using app::MenuButtonsController;
using app::ProductsController;
using Json = nlohmann::ordered_json;

namespace {

// Takes the caption from a Text found below the button. A null button or one without a Text gives
// an empty string, so a caption check fails with a message instead of dereferencing null.
std::string Label(const engine::Ref<engine::Button>& button) {
    const auto* text = button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text : "";
}

// The editor of the examples' room with its menu and small windows; the stand-in server saves designs
// unless told to refuse. The design starts new, and the drafts named by the user and by the host lie
// in the data folder.
class EditorMenusTest : public testing::Test {
  protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use hub,
    // products, menu and windows without null checks of their own.
    void SetUp() override {
        // The handler captures its own copy of the shared pointer, so the flag lives as long as
        // the handler does. It loads the flag anew for each request, which is why a later store
        // changes the next answer.
        session.server.ServeDesignPhoto([refuse = refuse] { return refuse->load(); });
        ASSERT_TRUE(session.Open(false));
        harness.Frame();
        hub = DataManager::Instance();
        products = ProductsController::Instance();
        ASSERT_NE(products, nullptr);
        ASSERT_TRUE(products->panel_Menu);
        menu = products->panel_Menu->GetComponent<MenuButtonsController>();
        ASSERT_NE(menu, nullptr);
        windows = menu->littleWindowsController.get();
        ASSERT_NE(windows, nullptr);
        // Three stored views: the view-change hint is up first.
        ASSERT_TRUE(windows->gameObject()->activeSelf());
        ASSERT_TRUE(windows->Panel_CanChangeView->activeSelf());
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        // The hint hides the menus while it is up. Closing it by its button brings them back, the
        // state the tests start from.
        windows->button_CloseCanChangeView->onClick.Raise();
        ASSERT_TRUE(MenusShown());
        harness.Frame(); // the menu starts once shown

        // An empty id marks the design as new: the first save sends it as an empty
        // design_photo_id, and the reply then fills it in.
        hub->slide_page_id.clear();
        (*hub->m_InterfaceData)["uid"] = "host-7";
        // The second name has to equal the uid set just above, since a save looks there for the
        // host's draft.
        for (const char* name : {"u1", "host-7"})
            app::ResourceManager::WriteLocalData(name, "{}");
    }

    // The small windows and the menus take turns: their common object must be hidden while the
    // menu and the UIRoot's own buttons show. Checking one of the three would miss a window that
    // closed without bringing the rest back.
    bool MenusShown() const {
        return !windows->gameObject()->activeSelf() && menu->gameObject()->activeSelf() &&
               app::UIRoot::Instance()->XuanfuAnNiuShow();
    }
    // The scene's UI canvas, where the menus, dialogs, toasts and notices go.
    engine::SceneObject& UI() const { return *windows->transform()->root()->gameObject(); }
    bool Draft(const char* name) const { return app::ResourceManager::CheckFile(name); }
    // Picks the createDesignPhoto commands out of what the server has received so far and returns
    // copies of their values in order of arrival. Nothing is reset between saves, so the second
    // save of a test is at index 1. The default in value() lets commands without a subcmd pass by.
    std::vector<Json> Saves() const {
        std::vector<Json> saves;
        for (const auto& received : session.server.Commands())
            if (received.message.value("subcmd", "") == "createDesignPhoto")
                saves.push_back(received.message["val"]);
        return saves;
    }
    // Builds a product by hand and enters it in the controller's list, without the catalogue or a
    // model. The id is made from the type, so "sku" gives "sku-1"; the uid is what the saved room
    // uses as the product's key.
    engine::Transform* Place(std::int64_t uid, const char* type) {
        engine::SceneObject* object = engine::SceneObject::Create("product");
        auto data = std::make_shared<app::ProductItemData>();
        data->uid = uid;
        data->type = type;
        data->id = std::string(type) + "-1";
        object->AddComponent<app::ProductsInfo>()->productItemData = data;
        object->transform()->SetPosition({1, 0, 2});
        products->products.emplace_back(object->transform());
        return object->transform();
    }
    // Null means that no dialog is open. A dialog closed by a press is looked for again only after
    // a frame has run, so look it up anew instead of keeping the pointer.
    app::MessageInput* SaveDialog() const {
        return windows->gameObject()->GetComponentInChildren<app::MessageInput>(true);
    }
    app::MessageNoTitle* Question() const {
        return windows->gameObject()->GetComponentInChildren<app::MessageNoTitle>(true);
    }
    // The save dialog from the menu's save button, the name typed and saved.
    void PressSave(const std::string& name) {
        // The click opens the dialog at once, so no frame is needed before looking for it. An
        // ASSERT in this helper leaves only the helper; the calling test carries on and fails at
        // its next check.
        menu->button_Four_SaveAndQuit->onClick.Raise();
        app::MessageInput* dialog = SaveDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Text_Contont->SetText(name);
        dialog->Button_GoOn->onClick.Raise();
    }
    // Until the reply has been handled: the veil is gone.
    bool Answered(std::size_t saves) {
        // Both conditions are needed. The count alone would hold as soon as the server has the
        // request, before the editor has handled the reply. The count covers the whole test, so a
        // second save is awaited with 2, and a surplus save keeps the condition from holding.
        return harness.RunUntilReal([&] { return Saves().size() == saves && !SaveVeil(); });
    }
    // The veil is known by its object name, so renaming it would make Answered return too early.
    bool SaveVeil() const { return windows->gameObject()->Find("Saving") != nullptr; }

    std::shared_ptr<std::atomic<bool>> refuse = std::make_shared<std::atomic<bool>>(false);
    // The session is built with a reference to the harness, so the harness must be declared before
    // it. Members are destroyed in reverse order, which ends the session first.
    test::Harness harness;
    scenes_test::EditorSession session{harness};
    DataManager* hub = nullptr;
    ProductsController* products = nullptr;
    LittleWindowsController* windows = nullptr;
    MenuButtonsController* menu = nullptr;
};

TEST_F(EditorMenusTest, SavesSendTheRoomThenUpdateTheSameDesign) {
    // The design's two products are placed first, so that none lands after the room is cleared.
    ASSERT_TRUE(harness.RunUntilReal([&] { return products->products.size() == 2; }));
    // Leaves the room empty, so that the first save's "select" is an empty object.
    products->ClearAllProducts();
    PressSave("Mine");
    // The closed dialog is gone only after this frame, while the veil is still up because the
    // reply has not been handled.
    harness.Frame();
    EXPECT_EQ(SaveDialog(), nullptr) << "a named save closes the dialog";
    EXPECT_TRUE(SaveVeil());
    EXPECT_TRUE(Draft("u1")) << "the drafts stay until the server has the design";
    ASSERT_TRUE(Answered(1));
    // Saves() returns a temporary vector, so the element is copied; a reference to it would dangle
    // after this statement.
    const Json first = Saves()[0];
    EXPECT_EQ(first["design_photo_id"], "");
    EXPECT_EQ(first["data"]["name"], "Mine");
    EXPECT_EQ(first["data"]["application"], hub->getLanguageValue("livingrooom"));
    EXPECT_EQ(first["data"]["select"], Json::object()) << "an empty room";
    EXPECT_EQ(first["lang_type"], 1);
    EXPECT_TRUE(windows->IsSaved);
    // The id from the reply is kept here, and the next save sends it back to update the same
    // design.
    EXPECT_EQ(hub->slide_page_id, "design-1");
    EXPECT_FALSE(Draft("u1"));
    EXPECT_FALSE(Draft("host-7"));
    EXPECT_TRUE(MenusShown());
    EXPECT_NE(UI().Find("Panel_Saved"), nullptr);

    // The uid needs more than 32 bits. It must come out as the text key "1700000000005" without
    // losing digits.
    Place(1700000000005, "sku");
    PressSave("Mine");
    ASSERT_TRUE(Answered(2));
    const Json second = Saves()[1];
    EXPECT_EQ(second["design_photo_id"], "design-1") << "the second save updates the first design";
    EXPECT_EQ(second["data"]["select"].size(), 1u);
    EXPECT_TRUE(second["data"]["select"].contains("1700000000005"));
    EXPECT_EQ(hub->slide_page_id, "design-1");
}

TEST_F(EditorMenusTest, AnEmptyNameShowsTheToastAndSendsNothing) {
    PressSave("");
    ASSERT_NE(SaveDialog(), nullptr) << "the dialog stays for a name";
    harness.Frame();
    auto* toast = UI().GetComponentInChildren<app::HUDShowErrMsg>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Err_text->text, hub->getLanguageValue("emptyProductName"));
    EXPECT_TRUE(Draft("u1"));
    EXPECT_TRUE(Draft("host-7"));
    // The condition never holds, so this just runs frames until the 0.2 limit. A save sent by
    // mistake gets time to arrive before the list is checked.
    harness.RunUntilReal([] { return false; }, 0.2);
    EXPECT_TRUE(Saves().empty());
    EXPECT_FALSE(windows->IsSaved);
}

// Whether the server refuses or answers without a design id, the design must stay unsaved, both
// drafts must remain and the menus must come back for another try.
TEST_F(EditorMenusTest, ARefusedOrIdlessReplyIsAFailure) {
    const struct {
        const char* what;
        bool refused;
    } cases[] = {{"refused", true}, {"no design id", false}};
    // Counts over the whole test because the server keeps earlier requests: the two cases wait for
    // 1 and 2 saves, and the last save waits for 3.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refuse->store(c.refused);
        // The refused case must run first: it needs the handler from SetUp, which this one
        // replaces. The new reply has a val, but no design id in it.
        if (!c.refused)
            session.server.OnCommand("bdesignphoto", "createDesignPhoto", [](const Json& message) {
                return testing_support::StandInServer::Message({{"cmd", message["cmd"]},
                                                                {"subcmd", message["subcmd"]},
                                                                {"err", 200},
                                                                {"val", {{"ok", 1}}}});
            });
        PressSave("Mine");
        ASSERT_TRUE(Answered(++sent));
        EXPECT_FALSE(SaveVeil());
        EXPECT_FALSE(windows->IsSaved);
        EXPECT_EQ(hub->slide_page_id, "");
        EXPECT_TRUE(Draft("u1"));
        EXPECT_TRUE(Draft("host-7"));
        EXPECT_TRUE(MenusShown());
    }
    // Nothing is left in flight: the next press saves.
    session.server.ServeDesignPhoto();
    // The handler that gives out an id is back, so the same press that failed twice now succeeds.
    PressSave("Mine");
    ASSERT_TRUE(Answered(++sent));
    EXPECT_TRUE(windows->IsSaved);
}

// Calls Button_Save directly, because the dialog would close between two presses. Both calls come
// before a frame has run, so the first is surely still unanswered at the second.
TEST_F(EditorMenusTest, APressWhileASaveIsOnItsWayIsIgnored) {
    windows->Button_Save("Mine", "r");
    windows->Button_Save("Mine", "r");
    ASSERT_TRUE(Answered(1));
    // Gives a wrongly sent second request time to reach the server before counting.
    harness.RunUntilReal([] { return false; }, 0.2);
    EXPECT_EQ(Saves().size(), 1u);
    windows->Button_Save("Mine", "r");
    EXPECT_TRUE(Answered(2)) << "a press after the reply is sent";
}

TEST_F(EditorMenusTest, TheHostNamedDraftIsDeletedOnlyWhenItsNameStaysInTheDataFolder) {
    const std::filesystem::path outside = harness.dataFolder() / "outside";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the save runs.
    std::ofstream(outside) << "{}";
    (*hub->m_InterfaceData)["uid"] = "../outside";
    windows->Button_Save("Mine", "r");
    ASSERT_TRUE(Answered(1));
    EXPECT_TRUE(windows->IsSaved);
    // The uid climbs out of the data folder to the file written above, and that file must survive.
    // The user's draft still goes, which shows that the clean-up after the save did run.
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(Draft("u1"));
}

// Goes through quitting in order: unsaved, saved and staying twice, then leaving. In both forms of
// the question Button_Cancle leaves the editor and Button_GoOn keeps the user in it.
TEST_F(EditorMenusTest, QuitAsksByWhetherTheDesignIsSaved) {
    menu->button_Quit->onClick.Raise();
    app::MessageNoTitle* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_FALSE(app::UIRoot::Instance()->XuanfuAnNiuShow());
    EXPECT_EQ(question->Text_Contont->text, hub->getLanguageValue("tip_not_save_prod_exit"));
    EXPECT_EQ(Label(question->Button_Cancle), hub->getLanguageValue("exitDirectly"));
    EXPECT_EQ(Label(question->Button_GoOn), hub->getLanguageValue("saveProduct"));
    // "saveProduct" opens the save dialog and does not leave.
    question->Button_GoOn->onClick.Raise();
    // Lets the answered question disappear, so that the lookups below see just the save dialog.
    harness.Frame();
    ASSERT_NE(SaveDialog(), nullptr);
    EXPECT_EQ(Question(), nullptr);
    // A "Finish" call to the host is the sign of leaving, so there must be none yet.
    EXPECT_TRUE(session.host.calls.empty() ||
                std::none_of(session.host.calls.begin(), session.host.calls.end(),
                             [](const auto& call) { return call.method == "Finish"; }));
    SaveDialog()->Text_Contont->SetText("Mine");
    SaveDialog()->Button_GoOn->onClick.Raise();
    ASSERT_TRUE(Answered(1));

    // Saved: the other question; a tap beside it and "continueDesign" both stay in the editor.
    for (bool tapBeside : {true, false}) {
        menu->button_Quit->onClick.Raise();
        question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Text_Contont->text, hub->getLanguageValue("tip_exitEditor"));
        EXPECT_EQ(Label(question->Button_Cancle), hub->getLanguageValue("quit"));
        EXPECT_EQ(Label(question->Button_GoOn), hub->getLanguageValue("continueDesign"));
        // The question closes on either way of staying, so each pass presses quit again and looks
        // up the new one.
        if (tapBeside)
            windows->gameObject()->GetComponentInChildren<app::WarningWindowClicked>(true)->OnPointerClick(
                {});
        else
            question->Button_GoOn->onClick.Raise();
        harness.Frame();
        EXPECT_EQ(Question(), nullptr);
        EXPECT_TRUE(MenusShown());
    }
    // The save above has already deleted this draft. It is written again so that its absence later
    // can be put down to leaving.
    app::ResourceManager::WriteLocalData("u1", "{}");
    menu->button_Quit->onClick.Raise();
    // No frame runs before the checks, so the draft must be gone and the host told within the
    // press itself.
    Question()->Button_Cancle->onClick.Raise();
    EXPECT_FALSE(Draft("u1")) << "leaving drops the draft";
    EXPECT_TRUE(std::any_of(session.host.calls.begin(), session.host.calls.end(),
                            [](const auto& call) { return call.method == "Finish"; }));
}

TEST_F(EditorMenusTest, AddProductMakesTheCatalogueOnceAndShowsItAgain) {
    // A product is selected first, to see that opening the catalogue drops the selection.
    products->SetCurrentProduct(Place(1700000000006, "sku"));
    menu->button_Four_AddProduct->onClick.Raise();
    EXPECT_EQ(products->CurrentProduct(), nullptr);
    app::PanelManager* manager = app::PanelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->productPanel);
    app::ProductPanel* panel = manager->productPanel.get();
    EXPECT_EQ(panel->productItemType, app::ProductItemType::Normal);
    EXPECT_EQ(panel->transform()->parent(), menu->transform()->parent());
    // Stands for a closed catalogue. The button of the three-button layout must then show the same
    // panel again, not make a second one.
    panel->gameObject()->SetActive(false);
    menu->button_Three_AddProduct->onClick.Raise();
    EXPECT_EQ(manager->productPanel.get(), panel);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(EditorMenusTest, ClearAllAsksFirst) {
    const struct {
        const char* what;
        bool sure;
        std::size_t left;
    } cases[] = {{"keep", false, 1}, {"clear", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list directly, so both cases start from exactly one product: "keep" leaves 1
        // and "clear" leaves 0.
        products->products.clear();
        Place(1700000000007, "sku");
        menu->button_Four_EmptyEvery->onClick.Raise();
        EXPECT_TRUE(windows->panal_ClearAll->activeSelf());
        // Editing is switched off while the question is up and must be back on after either
        // answer.
        EXPECT_FALSE(products->execute) << "no editing under the question";
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        (c.sure ? windows->button_Sure : windows->button_Wait)->onClick.Raise();
        EXPECT_EQ(products->products.size(), c.left);
        EXPECT_TRUE(products->execute);
        EXPECT_FALSE(windows->panal_ClearAll->activeSelf());
        EXPECT_TRUE(MenusShown());
    }
}

TEST_F(EditorMenusTest, HintsCloseByTheirButtonOrBesideThemAndTheVeilDimsNothing) {
    const struct {
        const char* what;
        // The opener is a function so that each case can be opened twice, once for the button and
        // once for the tap beside. The panels are reused between openings, so their raw pointers
        // stay good.
        std::function<void()> open;
        engine::SceneObject* panel;
        engine::Button* close;
    } cases[] = {
        {"snapping", [this] { windows->ShowCloseXiFuWarning(); }, windows->panal_XifuWarning.get(),
         windows->button_CloseXifuWarning.get()},
        {"views", [this] { windows->CanChangeViewWarning(); }, windows->Panel_CanChangeView.get(),
         windows->button_CloseCanChangeView.get()},
    };
    for (const auto& c : cases)
        for (bool beside : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (beside ? " beside" : " button"));
            c.open();
            engine::SceneObject& panel = *c.panel;
            EXPECT_TRUE(panel.activeSelf());
            EXPECT_FALSE(menu->gameObject()->activeSelf());
            auto* backdrop = windows->gameObject()->GetComponentInChildren<app::WarningWindowClicked>(true);
            ASSERT_NE(backdrop, nullptr);
            // Later siblings lie on top. One place below the panel, the backdrop leaves taps on
            // the panel alone and catches those beside it.
            EXPECT_EQ(backdrop->transform()->GetSiblingIndex() + 1, panel.transform()->GetSiblingIndex())
                << "directly behind the panel";
            if (beside)
                backdrop->OnPointerClick({});
            else
                c.close->onClick.Raise();
            // The backdrop goes away with this frame. Without it the next pass could find the old
            // one.
            harness.Frame();
            EXPECT_FALSE(panel.activeSelf());
            EXPECT_TRUE(MenusShown());
            EXPECT_EQ(windows->gameObject()->GetComponentInChildren<app::WarningWindowClicked>(true),
                      nullptr);
        }

    const auto& dimming = *windows->GetComponent<engine::Image>();
    // The loading veil borrows the windows' shared background and makes it fully transparent.
    // Closing must restore kDimming, or the next window would open without its dimming.
    windows->LoadingShow_2(true, false);
    EXPECT_TRUE(windows->gameObject()->activeSelf());
    EXPECT_TRUE(windows->panal_Loading->activeSelf());
    EXPECT_EQ(dimming.color, (engine::Color{0, 0, 0, 0}));
    windows->LoadingShow_2(false, false);
    EXPECT_FALSE(windows->gameObject()->activeSelf());
    EXPECT_EQ(dimming.color, (engine::Color{0, 0, 0, LittleWindowsController::kDimming}));
}

TEST_F(EditorMenusTest, LayoutAndWarningFade) {
    for (bool adjustable : {true, false}) {
        // The two button layouts exclude each other: an adjustable room gets four buttons, another
        // three.
        menu->InitMenuPanal(adjustable);
        EXPECT_EQ(menu->panal_FourButtons->activeSelf(), adjustable);
        EXPECT_EQ(menu->panal_ThreeButtons->activeSelf(), !adjustable);
    }
    auto* warning =
        menu->transform()->GetChild(MenuButtonsController::kWarningChild)->GetComponent<engine::Text>();
    ASSERT_NE(warning, nullptr);
    menu->NoFloorWarning("no floor");
    EXPECT_EQ(warning->text, "no floor");
    EXPECT_EQ(warning->color, (engine::Color{0, 0, 0, 1}));
    // Stops partway through the fade, so the alpha must lie strictly between kFadeEnd and 1 before
    // the second warning interrupts it.
    harness.Advance(1);
    const float faded = warning->color.a;
    EXPECT_LT(faded, 1);
    EXPECT_GT(faded, MenuButtonsController::kFadeEnd);
    menu->NoFloorWarning("no wall");
    EXPECT_EQ(warning->color.a, 1) << "a second warning starts from opaque";
    harness.Advance(30);
    EXPECT_EQ(warning->color.a, 0) << "the fade ends at transparent";
    // Zero means that no fade is running any more, so the finished one has cleared its handle.
    EXPECT_EQ(menu->IEnum1, 0u);
    menu->NoFloorWarning("no ceiling");
    // Hides the menu in the middle of a fade. The text must turn transparent at once, or it would
    // still be there when the menu shows again.
    menu->gameObject()->SetActive(false);
    EXPECT_EQ(warning->color.a, 0) << "a hidden menu shows no warning";
}

} // namespace
