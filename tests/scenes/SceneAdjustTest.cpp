/*
 * Exercises the scene-adjust panel, the floating button group and the render settings in an opened
 * editor session. The fixture opens the session, collects the controllers and waits for the first
 * background; the tests then raise buttons and toggles directly and advance frames to see the
 * effect. A chosen variant runs from its ConfigButton to the choice in dic_Wall_Floor_Curtain,
 * through a cached or downloaded picture, to the background sprite and the banner. The group's
 * visibility hangs on the selected product, the menu and SetXuanfuAnNiuShow together, so several
 * tests switch these in turn.
 */
#include "catalogue/ProductList.h"
#include "editing/ProductsController.h"
#include "editing/ProductsInfo.h"
#include "editing/PropertyControllerClick.h"
#include "editing/RevocationCantroller.h"
#include "editing/ZheDang.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "models/ModelPool.h"
#include "scenes/ConfigButton.h"
#include "scenes/ConfigButtonEvent.h"
#include "scenes/FreeLookController.h"
#include "scenes/LittleWindowsController.h"
#include "scenes/MenuButtonsController.h"
#include "scenes/RenderSettingController.h"
#include "scenes/SusToggle.h"
#include "session/SceneDataController.h"
#include "shell/UIRoot.h"
#include "tests/scenes/EditorSession.h"

#include <gtest/gtest.h>

using app::ConfigButton;
using app::ConfigButtonEvent;
using app::DataManager;
using app::ProductsController;
using app::SceneDataController;
using app::SusToggle;

namespace {

// The true argument includes inactive objects, so the buttons are found even while their tab is
// hidden. A list that is not built yet gives an empty vector instead of a null access.
std::vector<ConfigButton*> Buttons(const engine::Ref<engine::SceneObject>& list) {
    return list ? list->GetComponentsInChildren<ConfigButton>(true) : std::vector<ConfigButton*>{};
}

// The label is the button's second child; the first one holds the icon.
engine::Color LabelColor(const ConfigButton& button) {
    return button.transform()->GetChild(1)->GetComponent<engine::Text>()->color;
}

// The editor of the examples' room (walls "1" and "2", the second chosen; one floor; no curtains)
// with its scene-adjust panel open and the view hint closed.
class SceneAdjustTest : public testing::Test {
  protected:
    // Assertions here stop the set-up before a missing controller is dereferenced. The panel and
    // the group are looked up with inactive objects included, because the panel is still closed at
    // this point. The wait for room.jpg matters to later tests: they rely on the current picture
    // being cached while the other variant is not.
    void SetUp() override {
        ASSERT_TRUE(session.Open());
        harness.Frame();
        hub = DataManager::Instance();
        products = ProductsController::Instance();
        ASSERT_TRUE(products && products->panel_Menu);
        auto* ui = app::UIRoot::Instance()->gameObject();
        menu = products->panel_Menu->GetComponent<app::MenuButtonsController>();
        windows = menu ? menu->littleWindowsController.get() : nullptr;
        adjust = ui->GetComponentInChildren<ConfigButtonEvent>(true);
        group = ui->GetComponentInChildren<SusToggle>(true);
        ASSERT_TRUE(windows && menu && adjust && group && products);
        windows->button_CloseCanChangeView->onClick.Raise();
        // The current background at screen size is in the picture cache.
        ASSERT_TRUE(harness.RunUntilReal(
            [] { return SceneDataController::Instance()->dic_Background.contains(Address("room.jpg")); }));
        harness.Frame();
    }
    // Goes through the menu's own button, so the menu and the group are switched as they are in
    // use. The frame after the click lets the panel's components start before a test touches them.
    void OpenPanel() {
        menu->button_Four_SceneAdjust->onClick.Raise();
        harness.Frame();
        ASSERT_TRUE(adjust->gameObject()->activeSelf());
    }
    // The wall tab; its buttons start in the next frame.
    void OpenWalls() {
        // The tab is a toggle inside the panel, so the panel has to be open first.
        OpenPanel();
        adjust->button_Wall->SetIsOn(true);
        harness.Frame();
    }
    // Gives the full address of a picture at the current screen size. The same string is the key
    // in dic_Background, so a lookup with another size or with the bare path would miss.
    static std::string Address(const std::string& path) {
        return DataManager::GetTheHttp(path, engine::Vector2(static_cast<float>(engine::Screen::width()),
                                                             static_cast<float>(engine::Screen::height())));
    }
    // Looks the button up anew at each call and compares the index as text. It returns null when
    // the list is not built or has no such wall, so callers that dereference the result need the
    // list in place.
    ConfigButton* Wall(const std::string& index) {
        for (ConfigButton* button : Buttons(adjust->panal_Wall))
            if (button->index == index) return button;
        return nullptr;
    }
    // The banner's text sits on the first child of the warning image, while the fade is read from
    // the image itself.
    std::string BannerText() const {
        return adjust->warningImage->transform()->GetChild(0)->GetComponent<engine::Text>()->text;
    }
    // Both flags are needed: activeSelf ignores the parents, so the loading panel may be set
    // active inside a closed window.
    bool Veiled() const {
        return windows->gameObject()->activeSelf() && windows->panal_Loading->activeSelf();
    }
    const engine::Sprite* Background() const { return adjust->background->sprite.get(); }

    test::Harness harness;
    scenes_test::EditorSession session{harness};
    DataManager* hub = nullptr;
    ProductsController* products = nullptr;
    app::LittleWindowsController* windows = nullptr;
    app::MenuButtonsController* menu = nullptr;
    ConfigButtonEvent* adjust = nullptr;
    SusToggle* group = nullptr;
};

// Closes the panel without touching a tab, then checks that the lists exist and are hidden. The
// counts follow the room: two walls, one floor and no curtains. Opening the wall tab afterwards
// must still give two buttons, which shows that the list is reused and not appended to.
TEST_F(SceneAdjustTest, ClosingBeforeAnyTabBuildsEveryListOnceHidden) {
    OpenPanel();
    harness.Advance(2); // the slide-in
    EXPECT_EQ(adjust->anim_parent->anchoredPosition(), ConfigButtonEvent::kParentTo);
    EXPECT_EQ(adjust->anim_child->anchoredPosition(), ConfigButtonEvent::kChildTo);
    // While the panel is open the floating buttons are off and products->execute is false; Return
    // has to restore both.
    EXPECT_FALSE(app::UIRoot::Instance()->XuanfuAnNiuShow());
    EXPECT_FALSE(products->execute);
    adjust->button_Return->onClick.Raise();
    EXPECT_FALSE(adjust->gameObject()->activeSelf());
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(products->execute);
    EXPECT_TRUE(group->gameObject()->activeSelf());
    for (const auto& list : {adjust->panal_Wall, adjust->panal_Floor, adjust->panal_Window})
        EXPECT_FALSE(list->activeSelf());
    ASSERT_EQ(Buttons(adjust->panal_Wall).size(), 2u);
    EXPECT_EQ(Buttons(adjust->panal_Floor).size(), 1u);
    EXPECT_EQ(Buttons(adjust->panal_Window).size(), 0u) << "the room offers no curtains";

    // Labels number the caption; the current choice is on and blue.
    ConfigButton* grey = Wall("2");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Wall("1")->IDname, hub->getLanguageValue("adjust_wall") + "1");
    EXPECT_EQ(grey->IDname, hub->getLanguageValue("adjust_wall") + "2");
    EXPECT_EQ(grey->name, "Grey");
    EXPECT_TRUE(grey->Toggle()->isOn());
    EXPECT_FALSE(Wall("1")->Toggle()->isOn());
    // The chosen state has two signs, the toggle and the label colour, and they have to agree.
    EXPECT_EQ(LabelColor(*grey), ConfigButton::kChosen);

    // Opening a tab again shows the same list.
    OpenWalls();
    EXPECT_TRUE(adjust->panal_Wall->activeSelf());
    EXPECT_EQ(adjust->button_Wall->GetComponent<engine::Image>()->color, ConfigButtonEvent::kTabOn);
    EXPECT_EQ(Buttons(adjust->panal_Wall).size(), 2u);
    // Icons arrive from the file server.
    EXPECT_TRUE(harness.RunUntilReal([&] {
        return Wall("1")->transform()->GetChild(0)->GetComponent<engine::Image>()->sprite != nullptr;
    }));
}

// Follows both ways a picture reaches the background. Wall 1 is not cached, so the veil stands
// until the download ends; wall 2 uses room.jpg, which the fixture waited for, so the change is
// complete when SetIsOn returns.
TEST_F(SceneAdjustTest, ACachedVariantIsAppliedAtOnceAndAnUncachedOneThroughTheVeil) {
    OpenWalls();
    const std::string white = Address("rooms/view1-white.jpg");
    ASSERT_FALSE(SceneDataController::Instance()->dic_Background.contains(white));

    // Uncached: the veil without dimming, then the picture, cached.
    Wall("1")->Toggle()->SetIsOn(true);
    // The choice is recorded as soon as the toggle changes, before the picture has arrived.
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain.at("wall"), "1");
    EXPECT_TRUE(Veiled());
    EXPECT_EQ(windows->GetComponent<engine::Image>()->color.a, 0);
    ASSERT_TRUE(harness.RunUntilReal([&] { return !Veiled(); }));
    const auto& cache = SceneDataController::Instance()->dic_Background;
    ASSERT_TRUE(cache.contains(white));
    EXPECT_EQ(Background(), cache.at(white).get());
    // The banner joins the translated prefix and the button's IDname with two spaces, so the
    // comparison is exact to the blank.
    EXPECT_EQ(BannerText(), hub->getLanguageValue("changeto") + "  " + Wall("1")->IDname);
    EXPECT_EQ(LabelColor(*Wall("2")), ConfigButton::kNotChosen);

    // Back to the cached first picture: in the same call, no veil.
    const std::string room = Address("room.jpg");
    ASSERT_TRUE(cache.contains(room));
    Wall("2")->Toggle()->SetIsOn(true);
    EXPECT_FALSE(Veiled());
    EXPECT_EQ(Background(), cache.at(room).get());
    EXPECT_EQ(hub->backgroundPath, "room.jpg");

    // The banner fades in, stays, and goes.
    harness.Advance(0.5);
    // Half a second after the choice the alpha is 0.5, and three seconds later it is back to 0.
    EXPECT_FLOAT_EQ(adjust->warningImage->color.a, 0.5f);
    harness.Advance(3);
    EXPECT_FLOAT_EQ(adjust->warningImage->color.a, 0);
}

// Covers the way back after a failed download. The choice moves to wall 1 when the toggle is set,
// so on failure the map, the toggles and the label colours must all return to wall 2, while the
// background path and sprite stay as they were.
TEST_F(SceneAdjustTest, AFailedVariantClosesTheVeilAndKeepsTheChoiceShown) {
    const std::string white = Address("rooms/view1-white.jpg");
    // The server matches on the path alone, so its own address is cut off the front of the full
    // one. The reply is registered before the tab opens, ahead of any request for this picture.
    session.server.OnPath(white.substr(session.server.Address().size()), [](const std::string&) {
        return testing_support::StandInServer::Reply{500, "down"};
    });
    OpenWalls();
    // The sprite pointer is kept to prove that the very same picture is still shown, not an equal
    // copy.
    const engine::Sprite* before = Background();
    Wall("1")->Toggle()->SetIsOn(true);
    ASSERT_TRUE(Veiled());
    ASSERT_TRUE(harness.RunUntilReal([&] { return !Veiled(); }));
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain.at("wall"), "2");
    EXPECT_EQ(hub->backgroundPath, "room.jpg");
    EXPECT_EQ(Background(), before);
    EXPECT_TRUE(Wall("2")->Toggle()->isOn());
    EXPECT_FALSE(Wall("1")->Toggle()->isOn());
    EXPECT_EQ(LabelColor(*Wall("2")), ConfigButton::kChosen);
}

// Chooses wall 1 and then wall 2 before the first download can finish. The second choice is
// applied from the cache at once, so the first picture arrives late and must not replace it.
TEST_F(SceneAdjustTest, OnlyTheLatestVariantRequestIsApplied) {
    OpenWalls();
    const auto& cache = SceneDataController::Instance()->dic_Background;
    const std::string white = Address("rooms/view1-white.jpg");
    Wall("1")->Toggle()->SetIsOn(true);
    Wall("2")->Toggle()->SetIsOn(true); // cached: applied at once
    // A count of zero here shows that the late picture has not been handled yet; the same message
    // is expected exactly once after it arrives.
    EXPECT_EQ(session.Logged("ConfigButton: a variant picture arrived after a later choice and is not shown"),
              0u);
    // The late picture still enters the cache although it is not shown, which makes the cache the
    // sign that the download is over. The extra frame gives the waiting code time to log.
    ASSERT_TRUE(harness.RunUntilReal([&] { return cache.contains(white); }));
    harness.Frame();
    EXPECT_EQ(Background(), cache.at(Address("room.jpg")).get());
    EXPECT_EQ(session.Logged("ConfigButton: a variant picture arrived after a later choice and is not shown"),
              1u);
    EXPECT_EQ(hub->dic_Wall_Floor_Curtain.at("wall"), "2");
    EXPECT_FALSE(Veiled());
}

// Closes the panel while the download is running. The work must not depend on the panel staying
// active: the veil still has to close and the new picture still has to reach the background.
TEST_F(SceneAdjustTest, APictureArrivingAfterThePanelClosedIsStillApplied) {
    OpenWalls();
    Wall("1")->Toggle()->SetIsOn(true);
    adjust->Return();
    ASSERT_TRUE(harness.RunUntilReal([&] { return !Veiled(); }));
    EXPECT_EQ(Background(),
              SceneDataController::Instance()->dic_Background.at(Address("rooms/view1-white.jpg")).get());
    // The session log must hold no line that mentions StartRoutine, which would point to a routine
    // started on the panel after it was closed.
    for (const std::string& line : session.log)
        EXPECT_EQ(line.find("StartRoutine"), std::string::npos) << line;
}

// The menus lie over the photo view: a touch on them is no touch of the room.
TEST_F(SceneAdjustTest, TouchesOnTheMenusAreOverTheUI) {
    const struct {
        engine::Vector2 at;
        bool overUI;
    } cases[] = {{{942, 1086}, true}, {{540, 700}, false}}; // the menu's scene button; the bare photo
    for (const auto& c : cases) {
        // The frame between the touch and the check lets the new touch take effect. Ending it and
        // running another frame keeps the first case from leaking into the second.
        engine::Input::BeginTouch(0, c.at);
        harness.Frame();
        EXPECT_EQ(app::ZheDang::Instance()->CheckGuiRaycastObjects(), c.overUI) << c.at.x << " " << c.at.y;
        engine::Input::EndTouch(0);
        harness.Frame();
    }
    // Clears the input state so that no touch carries over into the next test.
    engine::Input::Reset();
}

// The group shows when no product is selected, the menu is active and the floating buttons are
// allowed. The test breaks one condition at a time and checks that a request to show does not
// override the others.
TEST_F(SceneAdjustTest, TheGroupHidesWhileAProductIsSelectedOrTheMenuIsHidden) {
    engine::SceneObject* product = engine::SceneObject::Create("product");
    // The bare product gets an info component with empty item data before it is selected.
    product->AddComponent<app::ProductsInfo>()->productItemData = std::make_shared<app::ProductItemData>();
    products->SetCurrentProduct(product->transform());
    EXPECT_FALSE(group->gameObject()->activeSelf());
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(true);
    EXPECT_FALSE(group->gameObject()->activeSelf()) << "a dialog closing keeps it hidden with the selection";
    products->SetCurrentProduct(nullptr);
    EXPECT_TRUE(group->gameObject()->activeSelf());
    menu->gameObject()->SetActive(false);
    // With the menu inactive, clearing the selection again makes the group's state be worked out
    // anew, and it must stay hidden.
    products->SetCurrentProduct(nullptr);
    EXPECT_FALSE(group->gameObject()->activeSelf());
    menu->gameObject()->SetActive(true);
    // The menu is active again by now, so this request succeeds where the earlier one, made during
    // a selection, did not.
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(true);
    EXPECT_TRUE(group->gameObject()->activeSelf());
}

// Opening the group's toggle hides the undo button and closing it brings the button back. The
// second half hides the whole group while it is open, where no slide can play out, so the closed
// state has to be set directly.
TEST_F(SceneAdjustTest, OpeningTheGroupHidesTheHistoryButtonsAndHidingItClosesIt) {
    auto* history = app::RevocationCantroller::Instance();
    ASSERT_NE(history, nullptr);
    engine::SceneObject* undo = engine::SceneObject::Create("undo");
    // The history controller is given a button of the test's own, whose active flag then shows
    // what the group did to the history buttons.
    history->revocationButton = undo->AddComponent<engine::Button>();
    group->totalToggle->SetIsOn(true);
    EXPECT_FALSE(undo->activeSelf());
    EXPECT_EQ(group->icon_TotalToggle->color, engine::Color::white());
    // One second is enough for the slide, so the panel is compared with its exact end position.
    harness.Advance(1);
    EXPECT_EQ(group->panal_buttons->localPosition, group->p_Open);
    group->totalToggle->SetIsOn(false);
    EXPECT_TRUE(undo->activeSelf());
    harness.Advance(1);
    EXPECT_EQ(group->panal_buttons->localPosition, group->p_Close);

    // Hidden while open: closed, toggle off; the history buttons come back with the group.
    group->totalToggle->SetIsOn(true);
    harness.Advance(1);
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(false);
    // No time is advanced after hiding, so the position must jump to closed in the same call.
    EXPECT_EQ(group->panal_buttons->localPosition, group->p_Close);
    EXPECT_FALSE(group->totalToggle->isOn());
    EXPECT_EQ(group->icon_TotalToggle->color, engine::Color::black());
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(true);
    EXPECT_TRUE(undo->activeSelf());
    // The toggle is bound again.
    group->totalToggle->SetIsOn(true);
    EXPECT_FALSE(undo->activeSelf());
}

// Takes the group's buttons in turn. Opening the product list hides the group, so it is shown
// again before the next buttons are raised.
TEST_F(SceneAdjustTest, TheGroupsButtonsOpenTheListTheClearAllQuestionAndFreeLook) {
    auto* pool = app::ModelPool::Instance();
    ASSERT_NE(pool, nullptr);
    // A reference is set beforehand so that its clearing by the list button can be seen; an empty
    // one would prove nothing.
    pool->theFirstProduct = products->transform();
    group->showProductsList->onClick.Raise();
    EXPECT_NE(app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::ProductList>(), nullptr);
    EXPECT_FALSE(pool->theFirstProduct);
    EXPECT_FALSE(group->gameObject()->activeSelf());
    app::UIRoot::Instance()->SetXuanfuAnNiuShow(true);

    group->clearAll->onClick.Raise();
    EXPECT_TRUE(windows->panal_ClearAll->activeSelf());
    windows->button_Wait->onClick.Raise();
    harness.Frame();

    group->freebutton->onClick.Raise();
    auto* look = app::FreeLookController::Instance();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isFreeLook);
    // The free and normal buttons take turns: the one that would lead to the current mode is
    // hidden.
    EXPECT_FALSE(group->freebutton->gameObject()->activeSelf());
    EXPECT_TRUE(group->normalbutton->gameObject()->activeSelf());
    group->normalbutton->onClick.Raise();
    EXPECT_FALSE(look->isFreeLook);
    EXPECT_TRUE(group->freebutton->gameObject()->activeSelf());
}

// The toggle works inversely: on means snapping is off, so use_Adsorb is false after
// SetIsOn(true). The first use opens the notice panel and no sliding notice; later uses slide
// xifu_Open or xifu_Close depending on the new state.
TEST_F(SceneAdjustTest, TheFirstSnappingUseShowsTheNoticePanelLaterOnesSlideANotice) {
    group->xifuToggle->SetIsOn(true);
    EXPECT_FALSE(products->use_Adsorb);
    EXPECT_TRUE(windows->panal_XifuWarning->activeSelf());
    EXPECT_FALSE(group->xifu_Close->gameObject()->activeSelf());
    // The toggle's second child is active while the toggle is on.
    EXPECT_TRUE(group->xifuToggle->transform()->GetChild(1)->gameObject()->activeSelf());
    windows->button_CloseXifuWarning->onClick.Raise();

    group->xifuToggle->SetIsOn(false);
    EXPECT_TRUE(products->use_Adsorb);
    EXPECT_FALSE(windows->panal_XifuWarning->activeSelf());
    EXPECT_TRUE(group->xifu_Open->gameObject()->activeSelf());
    // No time has passed since the toggle changed, so the notice still stands at its start
    // position.
    EXPECT_EQ(group->xifu_Open->transform()->localPosition, group->warning_start_position);
    EXPECT_FALSE(group->xifuToggle->transform()->GetChild(1)->gameObject()->activeSelf());
    // A new use stops the running notice.
    group->xifuToggle->SetIsOn(true);
    EXPECT_FALSE(group->xifu_Open->gameObject()->activeSelf());
    EXPECT_TRUE(group->xifu_Close->gameObject()->activeSelf());
    // Three seconds let the notice finish; it ends hidden, at its end position.
    harness.Advance(3);
    EXPECT_FALSE(group->xifu_Close->gameObject()->activeSelf());
    EXPECT_EQ(group->xifu_Close->transform()->localPosition, group->warning_end_position);
    EXPECT_FALSE(products->use_Adsorb);
}

// Checks the panel in both directions. On opening, the stored values pick the toggles: oak is the
// second floor texture, and an unknown light direction falls back to the first toggle without
// overwriting the stored value. After that, toggles and slider write back to the scene data and
// the product brightness.
TEST_F(SceneAdjustTest, RenderSettingsPreselectSendChoicesAndReset) {
    SceneDataController* scene = SceneDataController::Instance();
    ASSERT_EQ(scene->floorTexture, "oak");
    scene->light_direction = "sideways"; // not offered: the first toggle
    // The slider runs at ten times the brightness: 1.5 shows as 15 on the slider and "1.5" in the
    // text, and setting 7 below gives 0.7.
    products->AllBrightness(1.5f);
    group->rendersetting->onClick.Raise();
    EXPECT_FALSE(group->gameObject()->activeSelf());
    auto* center = app::UIRoot::Instance()->Center.get();
    auto* panel = center->gameObject()->GetComponentInChildren<app::RenderSettingController>();
    ASSERT_NE(panel, nullptr);
    harness.Frame();
    EXPECT_TRUE(panel->toggles[1]->isOn());
    EXPECT_TRUE(panel->toggles2[0]->isOn());
    EXPECT_FLOAT_EQ(panel->slider_brightness->value(), 15);
    EXPECT_EQ(panel->text_value->text, "1.5");
    EXPECT_EQ(scene->light_direction, "sideways") << "preselection sends nothing";

    panel->toggles[2]->SetIsOn(true);
    EXPECT_EQ(scene->floorTexture, panel->floorTexture[2]);
    panel->toggles2[1]->SetIsOn(true);
    EXPECT_EQ(scene->light_direction, panel->light_direction[1]);
    panel->slider_brightness->SetValue(7);
    EXPECT_FLOAT_EQ(products->AllBrightness(), 0.7f);
    panel->button_reset->onClick.Raise();
    EXPECT_FLOAT_EQ(products->AllBrightness(), 1);
    // A whole number is shown without decimals, as "1".
    EXPECT_EQ(panel->text_value->text, "1");

    // A tap beside the panel closes it and brings the group back.
    auto* catcher = center->gameObject()->GetComponentInChildren<app::PropertyControllerClick>();
    ASSERT_NE(catcher, nullptr);
    catcher->OnPointerClick({});
    // The panel is looked up again only after a frame, which gives its removal time to take
    // effect.
    harness.Frame();
    EXPECT_EQ(center->gameObject()->GetComponentInChildren<app::RenderSettingController>(), nullptr);
    EXPECT_TRUE(group->gameObject()->activeSelf());
}

// Opening the settings copies each placed product's Brightness into curBrightness and records the
// overall factor apart from it. With a stored 40 and a factor of 2, the results are 40 and 2, not
// a multiplied 80.
TEST_F(SceneAdjustTest, RenderSettingsTakeEachProductsBrightnessAsTheNewBase) {
    engine::SceneObject* object = engine::SceneObject::Create("product");
    auto data = std::make_shared<app::ProductItemData>();
    data->Brightness = 40;
    object->AddComponent<app::ProductsInfo>()->productItemData = data;
    // The product is entered in the controller's list by hand, since the brightness is handed out
    // by way of that list.
    products->products.emplace_back(object->transform());
    products->AllBrightness(2);
    group->rendersetting->onClick.Raise();
    EXPECT_EQ(data->curBrightness, 40);
    EXPECT_FLOAT_EQ(data->curbrightnessScale, 2);
}

} // namespace
