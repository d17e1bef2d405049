/*
 * Fills a list with text entries and brings it to rest on one of them after each drag. Init copies
 * the template once per text and moves to the first choice. A drag is passed on to the scroll
 * view, and its end turns the distance moved into whole steps from the entry where it began. The
 * position along y and the entry number are tied by itemanspace.
 */
#include "shell/ScorllViewAutoHandler.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "shell/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

namespace app {

void ScorllViewAutoHandler::Start() {
    const engine::Transform* viewport = transform()->parent();
    const engine::Transform* view = viewport ? viewport->parent() : nullptr;
    sc = view ? view->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    // Worked out once, so itemanspace must have its value before Start.
    halfdis = itemanspace * 0.5f;
}

std::int32_t ScorllViewAutoHandler::EntryCount() const {
    // The template child is not counted, and a list without children gives 0 rather than -1.
    return std::max(transform()->childCount() - 1, 0);
}

engine::Text* ScorllViewAutoHandler::Label(std::int32_t entry) const {
    if (entry < 0 || entry >= EntryCount()) return nullptr;
    return transform()->GetChild(entry + 1)->gameObject()->GetComponent<engine::Text>();
}

void ScorllViewAutoHandler::MoveTo(std::int32_t entry, float seconds) {
    // Ends a move still under way, so that two of them do not pull at the list together.
    StopRoutine(move_);
    move_ = engine::Tween::LocalMoveY(*this, transform(), static_cast<float>(entry) * itemanspace, seconds,
                                      engine::Ease::OutBack);
}

void ScorllViewAutoHandler::Init(std::int32_t startindex, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    engine::SceneObject* entryTemplate = gameObject()->Find("Text");
    if (!entryTemplate || !entryTemplate->GetComponent<engine::Text>()) {
        engine::Debug::LogError("ScorllViewAutoHandler: the list has no \"Text\" entry template");
        return;
    }
    for (const std::string& text : texts) {
        engine::SceneObject* entry = engine::Instantiate(*entryTemplate, transform());
        entry->transform()->SetAsLastSibling();
        ExtensionMethods::SetText(*entry->GetComponent<engine::Text>(), text);
    }
    // Checked after the copies are made, because EntryCount counts children. With 3 entries, a
    // startindex of 5 selects entry 0.
    CurIndex = startindex >= 0 && startindex < EntryCount() ? startindex : 0;
    mTempTargetIndex = CurIndex;
    if (engine::Text* label = Label(CurIndex)) label->fontStyle = engine::FontStyle::Bold;
    MoveTo(CurIndex, 0.01f);
}

void ScorllViewAutoHandler::OnBeginDrag(const engine::PointerEventData& eventData) {
    // The finger takes over from a settling list.
    StopRoutine(move_);
    if (sc) sc->OnBeginDrag(eventData);
    OriginPos = transform()->localPosition.y;
    offset = 0;
    // Rounds down: at y 120 with a spacing of 50, the drag begins from entry 2.
    CurIndex = itemanspace > 0 ? static_cast<std::int32_t>(std::abs(OriginPos) / itemanspace) : 0;
}

void ScorllViewAutoHandler::OnDrag(const engine::PointerEventData& eventData) {
    if (sc) sc->OnDrag(eventData);
}

void ScorllViewAutoHandler::OnEndDrag(const engine::PointerEventData& eventData) {
    if (sc) {
        sc->OnEndDrag(eventData);
        sc->StopMovement(); // the list settles on its entry by itself
    }
    if (EntryCount() == 0 || itemanspace <= 0) return;
    offset = transform()->localPosition.y - OriginPos;
    const float distance = std::abs(offset);
    const auto n = static_cast<std::int32_t>(distance / itemanspace);
    const float a = std::fmod(distance, itemanspace);
    // With a spacing of 50, a drag of 70 leaves 20 over and moves 1 step, while 80 leaves 30 over
    // and moves 2. A drag of -80 moves 2 steps back.
    std::int32_t steps = a < halfdis ? n : n + 1;
    if (offset <= 0) steps = -steps;
    // The early return for an empty list keeps the upper bound from falling below 0.
    const std::int32_t target = std::clamp(CurIndex + steps, 0, EntryCount() - 1);
    mTempTargetIndex = target;
    // Normal is set before bold, so a drag that ends on its own entry leaves that label bold.
    if (engine::Text* label = Label(CurIndex)) label->fontStyle = engine::FontStyle::Normal;
    if (engine::Text* label = Label(target)) label->fontStyle = engine::FontStyle::Bold;
    MoveTo(target, 0.5f);
}

} // namespace app
