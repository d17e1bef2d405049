/*
 * Builds a column of number entries and brings it to rest on one of them after a drag. The
 * content's y encodes the choice: y divided by the entry height is the value's distance from
 * MinValue, which SetValue writes and Target reads back. OnEndDrag arms Update, which waits for
 * the inertia to fade, lets Target choose the value, reports it and eases the content there over
 * the next frames. RInit needs the template, content and range set first, and has to run again
 * after a change of range.
 */
#include "shell/MScrollRect.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "shell/MScrollItem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

// The suffixes start with a space because they are joined straight to the number.
std::string_view Suffix(ScrollRectType type) {
    switch (type) {
    case ScrollRectType::Main_M:
        return " m";
    case ScrollRectType::Assistant_CM:
        return " cm";
    case ScrollRectType::Main_INFT:
        return " ft";
    case ScrollRectType::Assistant_INCH:
        return " in";
    case ScrollRectType::Other:
        break;
    }
    return {};
}

namespace {

// Below this speed (units per second) a flick is slow enough to settle.
constexpr float kSettleSpeed = 20;
constexpr float kEaseRate = 10;
constexpr float kSettled = 0.01f;

} // namespace

float MScrollRect::EntryHeight() const {
    return mItemPrefab ? engine::RectTransform::Of(*mItemPrefab).rect().height : 0.0f;
}

void MScrollRect::RInit() {
    if (!mItemPrefab || !mContainerTrans) {
        engine::Debug::LogError("MScrollRect: the wheel needs its entry template and content");
        return;
    }
    tempSizeY = EntryHeight();
    tempSize = tempSizeY; // the empty row above the first entry
    // The extra turn past MaxValue makes room for the empty row below: with height 50 and values
    // 100 to 102, the entries sit at -50, -100 and -150 and the content is 250 high.
    for (std::int32_t i = MinValue; i <= MaxValue + 1; ++i) {
        tempSize += tempSizeY;
        tempPostionY -= tempSizeY;
        const auto index = static_cast<std::size_t>(i - MinValue);
        if (index >= childs.size()) childs.emplace_back();
        if (!childs[index]) // new, or destroyed by someone else
            childs[index] =
                &engine::RectTransform::Of(*engine::Instantiate(*mItemPrefab, mContainerTrans->transform()));
        engine::SceneObject& entry = *childs[index]->gameObject();
        entry.SetActive(true);
        entry.transform()->SetAsLastSibling();
        entry.transform()->localPosition = {0, tempPostionY, 0};
        auto* item = entry.GetComponent<MScrollItem>();
        if (!item) item = entry.AddComponent<MScrollItem>();
        item->setParentScroll(*this).SetValue(i <= MaxValue ? i : -1);
    }
    // The empty row below the last value and whatever a larger range left over.
    const std::int64_t firstHidden = std::int64_t{MaxValue} + 1 - MinValue;
    for (std::size_t index = static_cast<std::size_t>(std::max<std::int64_t>(firstHidden, 0));
         index < childs.size(); ++index)
        if (childs[index]) childs[index]->gameObject()->SetActive(false);
    mContainerTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, tempSize);

    SetValue(currentValue);
    // The next rebuild counts down from this, so without the reset its entries would begin below
    // the old ones.
    tempPostionY = 0;
    tempSize = 0;
    _tempPos = {};
    _targetPos = 0;
    _isCentering = false;
    _ismoving = false;
    NeedChange = false;
    if (OnValueChange) OnValueChange(currentValue, *this, 0);
}

// Expects v within the range, as it is not clamped here. With height 50 and MinValue 100, the
// value 102 puts the content at y 100.
void MScrollRect::SetValue(std::int32_t v) {
    currentValue = v;
    if (mContainerTrans)
        mContainerTrans->transform()->localPosition = {0, EntryHeight() * static_cast<float>(v - MinValue),
                                                       0};
}

// With height 50 and values 100 to 102, y 70 leaves r 20 and goes back to 50, value 101; y 130
// leaves r 30, goes up to 150 and is then clamped to 100, value 102.
float MScrollRect::Target(float y) {
    const float h = EntryHeight();
    if (h <= 0) return y;
    const float r = std::fmod(y, h);
    // A whole number of entries; rounding keeps float error from losing one. Kept on the
    // entries, so that a content let past its ends never reports the empty rows.
    const long entries = std::lround((r < h / 2 ? y - r : y + (h - r)) / h);
    // An inverted range counts as one entry, since clamp needs an upper bound that is not below
    // the lower.
    const long last = std::max<long>(long{MaxValue} - MinValue, 0);
    const long entry = std::clamp<long>(entries, 0, last);
    currentValue = MinValue + static_cast<std::int32_t>(entry);
    return h * static_cast<float>(entry);
}

void MScrollRect::Remember() {
    mLastFrameContainerPos = mContainerTrans->transform()->localPosition;
}

void MScrollRect::Update() {
    if (!_ismoving || !mContainerTrans) return;
    const float dt = engine::Time::deltaTime();
    // Speed is a division by dt, so a frame in which time stands still is left out.
    if (dt <= 0) return;
    engine::Transform& content = *mContainerTrans->transform();
    if (!_isCentering) {
        const float speed = std::abs(content.localPosition.y - mLastFrameContainerPos.y) / dt;
        if (speed >= kSettleSpeed) {
            Remember();
            return;
        }
        // Leftover inertia would push the content away while it is being eased.
        if (mScrollRect) mScrollRect->StopMovement();
        _targetPos = Target(content.localPosition.y);
        // Reported once per settling, before the easing starts rather than at rest.
        if (OnValueChange) OnValueChange(currentValue, *this, 1);
        _isCentering = true;
    }
    // Covers a share of the remaining way: a fifth at dt 0.02, all of it from 0.1 on, where the
    // cap prevents overshooting.
    _tempPos = {0, engine::Mathf::Lerp(content.localPosition.y, _targetPos, std::min(dt * kEaseRate, 1.0f))};
    content.localPosition = {0, _tempPos.y, 0};
    if (std::abs(_targetPos - _tempPos.y) < kSettled) {
        _isCentering = false;
        _ismoving = false;
    }
    Remember();
}

// Cancels a settling under way, so Update does not pull against the finger.
void MScrollRect::OnBeginDrag(const engine::PointerEventData&) {
    _isCentering = false;
    _ismoving = false;
}

void MScrollRect::OnEndDrag(const engine::PointerEventData&) {
    _ismoving = true;
    _isCentering = false;
}

} // namespace app
