#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace app {

// The unit suffix of a number wheel's entries.
enum class ScrollRectType : std::int32_t {
    Main_M = 0,
    Assistant_CM = 1,
    Main_INFT = 2,
    Assistant_INCH = 3,
    Other = 4
};

std::string_view Suffix(ScrollRectType type);

// A number wheel on a scroll view: one entry per whole number from MinValue to MaxValue, under an
// empty row above and with an empty row below. After a flick it settles on the nearest entry and
// reports that value. Sits on the scroll view's object, which does the dragging and the inertia.
class MScrollRect : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IEndDragHandler {
  public:
    // (value, wheel, reason): reason 0 after a rebuild, 1 when a flick has chosen its value. The
    // result is not used.
    using ValueChange = std::function<int(int, MScrollRect&, int)>;

    bool NeedChange = false;
    ValueChange OnValueChange;
    ScrollRectType scrollRectType = ScrollRectType::Other;
    engine::Ref<engine::SceneObject> mItemPrefab;
    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::RectTransform> mContainerTrans;
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;

    std::int32_t CurrentValue() const { return currentValue; }

    // Rebuilds the entries for the range and the current value, then reports with reason 0.
    void RInit();
    // Selects the value without a report.
    void SetValue(std::int32_t v);

    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

  protected:
    void Update() override;

  private:
    float EntryHeight() const;
    // Where the content rests after a flick from y, which also chooses currentValue.
    float Target(float y);
    void Remember();

    engine::Vector3 mLastFrameContainerPos;
    std::int32_t currentValue = 0;
    float tempPostionY = 0;
    float tempSizeY = 0;
    float tempSize = 0;
    std::vector<engine::Ref<engine::RectTransform>> childs;
    engine::Vector2 _tempPos;
    float _targetPos = 0;
    bool _isCentering = false;
    bool _ismoving = false;
};

} // namespace app
