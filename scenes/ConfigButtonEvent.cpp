/*
 * Runs a panel with wall, floor and curtain tabs. A tab's toggle leads to ShowList, which builds
 * that tab's variant buttons through BuildList on the first call; a button's action later reaches
 * ConfigButton_action with a picture, which replaces the background and starts the banner fade.
 * The session's dictionary may already hold a newer choice than the background displays, so shown
 * keeps the displayed one and RequestFailed writes it back. Start fills shown from the session and
 * records the handler ids that OnDestroy removes.
 */
#include "scenes/ConfigButtonEvent.h"

#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "scenes/ConfigButton.h"
#include "scenes/LittleWindowsController.h"
#include "session/DataManager.h"
#include "session/SessionStartup.h"
#include "shell/UIRoot.h"

#include <algorithm>

namespace app {
namespace {

// The keys of dic_Wall_Floor_Curtain that are copied into shown. They have to match the option
// strings in ShowWall, ShowFloor and ShowWindow, because RequestFailed looks up each button's
// house_option in shown.
constexpr const char* kOptions[] = {"wall", "floor", "curtain"};

// Passes a null parent through, so nested calls can walk down several levels without a check at
// each step.
engine::Transform* Child(engine::Transform* parent, int index) {
    return parent ? parent->GetChild(index) : nullptr;
}

template <class T> T* On(engine::Transform* at) {
    return at ? at->GetComponent<T>() : nullptr;
}

engine::Text* BannerText(const engine::Ref<engine::Image>& banner) {
    return banner ? On<engine::Text>(Child(banner->transform(), 0)) : nullptr;
}

// Moves a toward b by the share t of the way, as the fades do each frame.
engine::Color Toward(engine::Color a, engine::Color b, float t) {
    // The share is a frame time multiplied by a speed, so a slow frame can exceed 1: 0.1 s at
    // speed 12 gives 1.2, which the clamp turns into a landing on b.
    return engine::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Takes both parameters by value because the coroutine goes on after the caller's temporaries are
// gone. A failed load only logs a warning.
engine::Routine FetchIcon(engine::Ref<ConfigButton> button, std::string address) {
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await SessionStartup::GetPicture(address, failure, picture);
    if (!failure.empty() || !picture) {
        engine::Debug::LogWarning("the variant icon " + address + " cannot be loaded: it stays empty");
        co_return;
    }
    // The button may have been destroyed while the picture was loading.
    if (!button) co_return;
    if (auto* icon = On<engine::Image>(Child(button->transform(), 0))) icon->sprite = picture;
    if (auto* first = button->gameObject()->GetComponentInChildren<engine::Image>(true))
        first->material.reset();
}

} // namespace

void ConfigButtonEvent::Start() {
    // The handlers hold a Ref and test it, so a toggle or button that outlives this component
    // calls nothing on it.
    const engine::Ref<ConfigButtonEvent> self(this);
    const std::pair<engine::Ref<engine::Toggle>, void (ConfigButtonEvent::*)(bool)> bindings[] = {
        {button_Wall, &ConfigButtonEvent::ShowWall},
        {button_Floor, &ConfigButtonEvent::ShowFloor},
        {button_Window, &ConfigButtonEvent::ShowWindow}};
    for (const auto& [tab, show] : bindings)
        if (tab)
            tabs.emplace_back(tab, tab->onValueChanged.Add([self, show](bool on) {
                if (self) (self.get()->*show)(on);
            }));
    if (button_Return)
        returnId = button_Return->onClick.Add([self] {
            if (self) self->Return();
        });
    // Seeds shown with the session's choices, so a request that fails before the first picture has
    // arrived still has something to go back to. Options without an entry are left out.
    if (const DataManager* hub = DataManager::Instance())
        for (const char* option : kOptions)
            if (const auto found = hub->dic_Wall_Floor_Curtain.find(option);
                found != hub->dic_Wall_Floor_Curtain.end())
                shown[option] = found->second;
}

void ConfigButtonEvent::OnDestroy() {
    for (const auto& [tab, id] : tabs)
        if (tab) tab->onValueChanged.Remove(id);
    if (button_Return && returnId) button_Return->onClick.Remove(returnId);
}

void ConfigButtonEvent::OnEnable() {
    StartRoutine(ShowAnimation());
}

void ConfigButtonEvent::ShowWall(bool flag) {
    ShowList("wall", flag, button_Wall, panal_Wall, firstTime_ShowWall);
}

void ConfigButtonEvent::ShowFloor(bool flag) {
    ShowList("floor", flag, button_Floor, panal_Floor, firstTime_ShowFloor);
}

void ConfigButtonEvent::ShowWindow(bool flag) {
    ShowList("curtain", flag, button_Window, panal_Window, firstTime_ShowWindow);
}

// Brings the panel, the tab and its colours in line with flag. It serves the toggles' handlers as
// well as Return, which closes all three lists through it.
void ConfigButtonEvent::ShowList(const std::string& option, bool flag, const engine::Ref<engine::Toggle>& tab,
                                 const engine::Ref<engine::SceneObject>& panel, bool& firstTime) {
    if (panel) panel->SetActive(flag);
    // Return closes the lists without a tap on the tabs, so the toggle is set here. A notifying
    // setter would raise onValueChanged and enter ShowList again.
    if (tab) tab->SetIsOnWithoutNotify(flag);
    if (firstTime) {
        firstTime = false;
        if (panel) BuildList(*panel, option);
    }
    if (!tab) return;
    engine::Transform* at = tab->transform();
    for (const int child : {0, 1})
        if (auto* graphic = On<engine::Graphic>(Child(at, child)))
            graphic->color = flag ? engine::Color::white() : kTabInk;
    if (auto* own = tab->GetComponent<engine::Image>()) own->color = flag ? kTabOn : engine::Color::white();
}

void ConfigButtonEvent::BuildList(engine::SceneObject& panel, const std::string& option) {
    // Relies on the panel's layout: the content is reached through child 0 three times, the
    // caption through child 1 and then child 0.
    engine::Transform* content = Child(Child(Child(panel.transform(), 0), 0), 0);
    DataManager* hub = DataManager::Instance();
    if (!content || !hub) {
        engine::Debug::LogError("ConfigButtonEvent: the " + option + " list has no content or no session");
        return;
    }
    const auto* caption = On<engine::Text>(Child(Child(panel.transform(), 1), 0));
    const std::string title = caption ? caption->text : "";
    auto* group = content->GetComponent<engine::ToggleGroup>();
    const std::optional<std::vector<SubMaxFile>> variants = hub->LoadSign(option);
    const float width = static_cast<float>(engine::Screen::width());
    int number = 0;
    // An empty optional is treated like an empty list: no buttons and no error.
    for (const SubMaxFile& variant : variants.value_or(std::vector<SubMaxFile>{})) {
        engine::SceneObject* object = engine::Resources::Instantiate("Button", content);
        if (!object) {
            engine::Debug::LogError("ConfigButtonEvent: the template \"Button\" is missing");
            return;
        }
        auto* button = object->GetComponent<ConfigButton>();
        if (!button) button = object->AddComponent<ConfigButton>();
        button->index = variant.index;
        button->house_option = option;
        button->name = variant.name.value_or("");
        button->littleWindowsController = panal_LittleWindows;
        button->owner = this;
        // The icon size follows the screen width in proportion to 1024: a width of 2048 asks for
        // 230 by 290. The routine is started on the DataManager, not on this panel.
        if (variant.icon)
            hub->StartRoutine(FetchIcon(
                button, DataManager::GetTheHttp(*variant.icon,
                                                engine::Vector2(width * 115 / 1024, width * 145 / 1024))));
        // Numbers start at 1 and follow the order of the variants, so a caption "X" gives X1, X2
        // and so on.
        button->IDname = title + std::to_string(++number);
        if (auto* label = On<engine::Text>(Child(object->transform(), 1))) label->text = button->IDname;
        const engine::Ref<ConfigButtonEvent> self(this);
        button->action.Add([self](std::shared_ptr<const engine::Sprite> picture, const std::string& label) {
            if (self) self->ConfigButton_action(std::move(picture), label);
        });
        if (engine::Toggle* toggle = button->Toggle()) toggle->SetGroup(group);
        button->ShowChosen(variant.defult);
    }
}

void ConfigButtonEvent::ConfigButton_action(std::shared_ptr<const engine::Sprite> picture,
                                            const std::string& label) {
    // The picture has arrived, so the session's current choices become the ones a later failure
    // falls back on.
    if (const DataManager* hub = DataManager::Instance())
        for (const char* option : kOptions)
            if (const auto found = hub->dic_Wall_Floor_Curtain.find(option);
                found != hub->dic_Wall_Floor_Curtain.end())
                shown[option] = found->second;
    if (background) background->sprite = std::move(picture);
    VeilOff();
    // Ends a banner still fading for the previous choice; otherwise two Banner routines would
    // write the same colours in turn.
    StopRoutine(IEnum1);
    // A picture that arrives after the panel closed changes the background without a banner.
    if (isActiveAndEnabled()) ChangeWarning();
    if (engine::Text* text = BannerText(warningImage))
        text->text = SessionHub::Language("changeto") + "  " + label;
}

void ConfigButtonEvent::RequestFailed(unsigned ticket) {
    // Just the newest ticket counts: after BeginRequest has returned 3 and then 4, a failure of 3
    // is ignored, because the veil now belongs to request 4.
    if (!IsLatest(ticket)) return;
    VeilOff();
    DataManager* hub = DataManager::Instance();
    if (!hub) return;
    for (const auto& [option, choice] : shown)
        hub->dic_Wall_Floor_Curtain[option] = choice;
    hub->backgroundPath = hub->GetBackgroundPath();
    for (const engine::Ref<engine::SceneObject>& panel : {panal_Wall, panal_Floor, panal_Window})
        if (panel)
            for (ConfigButton* button : panel->GetComponentsInChildren<ConfigButton>(true)) {
                const auto found = shown.find(button->house_option);
                // A button is marked when its index equals the restored choice of its own option;
                // the others lose their mark.
                button->ShowChosen(found != shown.end() && found->second == button->index);
            }
}

void ConfigButtonEvent::VeilOff() const {
    if (panal_LittleWindows)
        if (auto* windows = panal_LittleWindows->GetComponent<LittleWindowsController>())
            windows->LoadingShow_2(false, false);
}

void ConfigButtonEvent::ChangeWarning() {
    // The handle is kept so that ConfigButton_action can stop this fade when the next picture
    // comes.
    IEnum1 = StartRoutine(Banner());
}

engine::Routine ConfigButtonEvent::Banner() {
    engine::Text* text = BannerText(warningImage);
    if (!warningImage || !text) co_return;
    // A Ref instead of the raw pointer, because the text can be destroyed between frames; both
    // loops test it again after each wait.
    const engine::Ref<engine::Text> label(text);
    warningImage->color = {0, 0, 0, 0};
    label->color = {1, 1, 1, 0};
    while (warningImage && label && (warningImage->color.a < 0.5f || label->color.a < 0.9f)) {
        const float dt = engine::Time::deltaTime();
        warningImage->color = Toward(warningImage->color, {0, 0, 0, 0.5f}, dt * 6);
        label->color = Toward(label->color, engine::Color::white(), dt * 12);
        // Easing alone only creeps towards 0.5, so above 0.45 both colours jump to their end
        // values and the loop ends. At 60 frames a second each frame covers a tenth of the
        // remaining way, and the jump comes on frame 22.
        if (warningImage->color.a > 0.45f) {
            warningImage->color = {0, 0, 0, 0.5f};
            label->color = engine::Color::white();
        }
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{kBannerSeconds};
    while (warningImage && label && (warningImage->color.a > 0.01f || label->color.a > 0.01f)) {
        const float dt = engine::Time::deltaTime();
        warningImage->color = Toward(warningImage->color, {0, 0, 0, 0}, dt * 8);
        label->color = Toward(label->color, {1, 1, 1, 0}, dt * 16);
        // Below 0.05 both alphas are set to 0, which ends the loop; at 60 frames a second that is
        // the 17th frame.
        if (warningImage->color.a < 0.05f) HideBanner();
        co_await engine::NextFrame{};
    }
}

void ConfigButtonEvent::HideBanner() {
    if (warningImage) warningImage->color = {0, 0, 0, 0};
    if (engine::Text* text = BannerText(warningImage)) text->color = {1, 1, 1, 0};
}

engine::Routine ConfigButtonEvent::ShowAnimation() {
    if (!anim_parent || !anim_child) co_return;
    anim_parent->SetAnchoredPosition(kParentFrom);
    anim_child->SetAnchoredPosition(kChildFrom);
    // The parts move one after the other. Each frame covers a fifth of the remaining way, and
    // within 5 units the part is put on its target: the parent's 136 units take 15 frames, the
    // child's 500 take 21.
    for (const auto& [part, to] : {std::pair{anim_parent, kParentTo}, std::pair{anim_child, kChildTo}}) {
        while (part && engine::Vector2::Distance(part->anchoredPosition(), to) >= 5) {
            part->SetAnchoredPosition(engine::Vector2::Lerp(part->anchoredPosition(), to, 0.2f));
            co_await engine::NextFrame{};
        }
        if (part) part->SetAnchoredPosition(to);
    }
}

void ConfigButtonEvent::Return() {
    ShowWall(false);
    ShowFloor(false);
    ShowWindow(false);
    if (panal_Parent) panal_Parent->SetActive(false);
    if (panal_Menu) panal_Menu->SetActive(true);
    if (ProductsController* products = ProductsController::Instance()) products->execute = true;
    // Clears a banner that was on display when the panel closed.
    HideBanner();
    if (UIRoot* root = UIRoot::Instance()) root->SetXuanfuAnNiuShow(true);
}

} // namespace app
