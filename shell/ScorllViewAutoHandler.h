#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// A list of texts that snaps to one entry after each drag. Sits on the content of a scroll view
// (content, viewport, scroll view); the content's child "Text" is the entry template, so entry k
// is child k + 1. The chosen entry's label is bold; the owner reads mTempTargetIndex.
class ScorllViewAutoHandler : public engine::Component,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
  public:
    // The distance between two entries.
    float itemanspace = 0;
    // The chosen entry.
    std::int32_t mTempTargetIndex = 0;

    // Appends one entry per text and selects startindex (entry 0 when there is no such entry).
    // Nothing for an empty list.
    void Init(std::int32_t startindex, const std::vector<std::string>& texts);

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

  protected:
    void Start() override;

  private:
    std::int32_t EntryCount() const;
    engine::Text* Label(std::int32_t entry) const;
    void MoveTo(std::int32_t entry, float seconds);

    float halfdis = 0;
    engine::Ref<engine::ScrollRect> sc;
    float OriginPos = 0;
    float offset = 0;
    std::int32_t CurIndex = 0;
    engine::RoutineHandle move_ = 0;
};

} // namespace app
