/*
 * Lays out a brand's lifestyle area by hand: top-level chips flow to the right of the
 * all-lifestyles chip and wrap, and group blocks are stacked by their own heights. Init first
 * removes the copies of the earlier table, then builds new ones and adds up two running heights,
 * from which InitHight gets the total. Choices travel through the category manager's lifestyle
 * event, which also updates the all-lifestyles chip's mark.
 */
#include "catalogue/LiefStyleItemPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "session/ProductCategoryManager.h"

namespace app {
namespace {

constexpr float kChipStep = 50; // between top-level chips
constexpr float kRowStep = 160;

LiefStyleItem* Chip(const engine::Ref<engine::SceneObject>& button) {
    return button ? button->GetComponent<LiefStyleItem>() : nullptr;
}

} // namespace

void LiefStyleItemPanel::OnEnable() {
    listening_ = ProductCategoryManager::Instance().OnLifeStyleChange.Add(
        [self = engine::Ref<LiefStyleItemPanel>(this)](const std::array<std::string, 2>& choice) {
            if (self) self->OnLifeStyleChange(choice);
        });
}

void LiefStyleItemPanel::OnDisable() {
    ProductCategoryManager::Instance().OnLifeStyleChange.Remove(listening_);
}

void LiefStyleItemPanel::Start() {
    if (auto* button = AllButton ? AllButton->GetComponent<engine::Button>() : nullptr)
        button->onClick.Add([self = engine::Ref<LiefStyleItemPanel>(this)] {
            if (self) self->OnAllButtonClick();
        });
}

LiefStyleItemPanel& LiefStyleItemPanel::Init(const brandLifeStyle* t) {
    // Comes before the table check, so an earlier brand's chips go even when the new one has no
    // table.
    RemoveAllObject();
    _temp_height1 = 0;
    _temp_height2 = 0;
    if (t && AllButton) {
        g_brandLifeStyles.emplace(*t);
        engine::Transform* parent = AllButton->transform()->parent();
        const float w = engine::RectTransform::Of(*AllButton).rect().width;
        const float parentWidth = parent ? engine::RectTransform::Of(*parent->gameObject()).rect().width : 0;
        const engine::Vector3 start = AllButton->transform()->localPosition;
        engine::Vector3 p = start;
        for (const lifeStyleItem& entry : t->LifeStyleItems) {
            p.x += w + kChipStep;
            // With chips 200 wide, a start at x 100 and a parent 900 wide, entries land at 350 and
            // 600. The third would reach 1050, so it returns to x 100 one row lower and adds 160
            // to the height.
            if (w + p.x > parentWidth) {
                p = {start.x, p.y - kRowStep, p.z};
                _temp_height1 += kRowStep;
            }
            engine::SceneObject* copy = engine::Instantiate(*AllButton, parent);
            copy->transform()->localPosition = p;
            copy->SetActive(true);
            Chip(copy)->Init(entry);
            lists.emplace_back(copy);
        }
        if (LiefStyleItemGroup) {
            engine::SceneObject& source = *LiefStyleItemGroup->gameObject();
            for (const lifeStyle& group : t->LifeStyles) {
                engine::SceneObject* copy = engine::Instantiate(source, source.transform()->parent());
                // The running total is the top of the next block: after a first block 340 high,
                // the second starts at -340.
                copy->transform()->localPosition = {0, -_temp_height2, 0};
                copy->SetActive(true);
                _temp_height2 += copy->GetComponent<app::LiefStyleItemGroup>()->Init(group).height;
                lists.emplace_back(copy);
                if (gridLayoutGroup) gridLayoutGroup->height = _temp_height2;
            }
        }
    }
    InitHight();
    return *this;
}

void LiefStyleItemPanel::SetSelectLiefStyle(const std::string& pid, const std::string& id, bool selected) {
    LiefStyleItem* chip = Chip(AllButton);
    if (!chip) return;
    // The mark returns only for a selected pair of empty keys, so choosing a specific lifestyle
    // leaves this chip unmarked.
    chip->SetStatus(false);
    if (selected && pid.empty() && id.empty()) chip->SetStatus(true);
}

void LiefStyleItemPanel::OnLifeStyleChange(const std::array<std::string, 2>& choice) {
    SetSelectLiefStyle(choice[0], choice[1], true);
}

void LiefStyleItemPanel::OnAllButtonClick() {
    auto& manager = ProductCategoryManager::Instance();
    // Two empty keys mean no lifestyle restriction. The mark is not set here but by
    // OnLifeStyleChange, when the event comes back to this panel.
    if (!manager.OnLifeStyleChange.empty()) manager.OnLifeStyleChange.Raise({"", ""});
}

void LiefStyleItemPanel::RemoveAllObject() {
    // Only copies are put in lists, so the chip and block templates survive for the next Init.
    for (const auto& object : lists)
        if (object) engine::Destroy(object.get());
    lists.clear();
}

void LiefStyleItemPanel::InitHight() {
    // Without a table both running heights are 0 and the area is 350 high. Blocks totalling 600
    // and one wrapped row give 1110.
    height = _temp_height2 + 300 + _temp_height1 + 50;
}

} // namespace app
