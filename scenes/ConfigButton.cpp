/*
 * Turns the choice of a variant into a new background picture. Start listens to the toggle;
 * ButtonClick works out the picture's address and either takes it from the scene's cache or starts
 * Download. Both ways end in S, which stores the picture and raises action. The owner panel's
 * tickets decide which of several overlapping requests may show its result.
 */
#include "scenes/ConfigButton.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "scenes/ConfigButtonEvent.h"
#include "scenes/LittleWindowsController.h"
#include "session/DataManager.h"
#include "session/SceneDataController.h"
#include "session/SessionStartup.h"

namespace app {

void ConfigButton::S(std::shared_ptr<const engine::Sprite> picture) {
    // Stored before the event is raised, so a listener that calls S() gets the new picture.
    s = std::move(picture);
    action.Raise(s, IDname);
}

engine::Toggle* ConfigButton::Toggle() const {
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    return first ? first->GetComponent<engine::Toggle>() : nullptr;
}

void ConfigButton::SetLabelColor(engine::Color color) const {
    if (transform()->childCount() < 2) return;
    if (auto* label = transform()->GetChild(1)->GetComponent<engine::Text>()) label->color = color;
}

void ConfigButton::ShowChosen(bool chosen) {
    if (engine::Toggle* toggle = Toggle()) toggle->SetIsOnWithoutNotify(chosen);
    SetLabelColor(chosen ? kChosen : kNotChosen);
}

void ConfigButton::Start() {
    if (engine::Toggle* toggle = Toggle()) {
        // Remembered so that OnDestroy removes the listener from the very toggle it was added to.
        bound = toggle;
        clickId = toggle->onValueChanged.Add([self = engine::Ref<ConfigButton>(this)](bool on) {
            if (self) self->ButtonClick(on);
        });
    }
}

void ConfigButton::OnDestroy() {
    if (bound) bound->onValueChanged.Remove(clickId);
}

void ConfigButton::ButtonClick(bool on) {
    if (!on) {
        SetLabelColor(kNotChosen);
        return;
    }
    SetLabelColor(kChosen);
    DataManager* hub = DataManager::Instance();
    if (!hub || !owner) {
        engine::Debug::LogError("ConfigButton: no session or panel: the variant is not applied");
        return;
    }
    // Drawn before the cache is searched, so that a choice served from the cache also outdates a
    // download still running, whose picture would otherwise replace it.
    const unsigned ticket = owner->BeginRequest();
    const std::string path = hub->ChangeBackgroundPath(house_option, index, true);
    hub->backgroundPath = path;
    const std::string address =
        DataManager::GetTheHttp(path, engine::Vector2(static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height())));
    const auto& cache = SceneDataController::Instance()->dic_Background;
    if (const auto cached = cache.find(address); cached != cache.end()) {
        S(cached->second);
        return;
    }
    if (littleWindowsController)
        if (auto* windows = littleWindowsController->GetComponent<LittleWindowsController>())
            windows->LoadingShow_2(true, false);
    hub->StartRoutine(Download(engine::Ref<ConfigButton>(this), address, ticket));
}

engine::Routine ConfigButton::Download(engine::Ref<ConfigButton> self, std::string address, unsigned ticket) {
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await SessionStartup::GetPicture(address, failure, picture);
    // The button may have been destroyed during the download, so no member is touched before this
    // test.
    if (!self) co_return;
    const bool latest = self->owner && self->owner->IsLatest(ticket);
    if (!failure.empty() || !picture) {
        engine::Debug::LogError("the variant picture " + address + " cannot be loaded: " +
                                (failure.empty() ? "the reply is no PNG or JPEG picture" : failure));
        // An overtaken request reports nothing to the panel, which by then is concerned with the
        // later one.
        if (latest) self->owner->RequestFailed(ticket);
        co_return;
    }
    // Cached even when a later choice has overtaken it, so picking this variant again needs no
    // download. An entry already there is kept.
    SceneDataController::Instance()->dic_Background.try_emplace(address, picture);
    if (!latest) {
        engine::Debug::Log("ConfigButton: a variant picture arrived after a later choice and is not shown");
        co_return;
    }
    self->S(picture);
}

} // namespace app
