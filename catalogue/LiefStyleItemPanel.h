#pragma once

#include "catalogue/LiefStyleItemGroup.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "session/productCategory.h"
#include "shell/BaseScroolViewItem.h"
#include "shell/MSGrid.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A brand's lifestyle area: the all-lifestyles chip, a flowing row of top-level chips and a block
// per lifestyle group.
class LiefStyleItemPanel : public BaseScroolViewItem {
  public:
    engine::Ref<MSGrid> gridLayoutGroup;                     // takes the groups' total height
    engine::Ref<app::LiefStyleItemGroup> LiefStyleItemGroup; // the group block template
    std::optional<brandLifeStyle> g_brandLifeStyles;
    engine::Ref<engine::SceneObject> AllButton; // carries a LiefStyleItem; template of the top-level chips
    std::vector<engine::Ref<engine::SceneObject>> lists;
    float _temp_height1 = 0; // wrapped rows of top-level chips
    float _temp_height2 = 0; // the group blocks

    // Builds the area of a lifestyle table, or only the all-lifestyles chip without one.
    LiefStyleItemPanel& Init(const brandLifeStyle* t);
    void SetSelectLiefStyle(const std::string& pid, const std::string& id, bool selected);
    void OnLifeStyleChange(const std::array<std::string, 2>& choice);
    void OnAllButtonClick();
    void RemoveAllObject();
    void InitHight() override;

  protected:
    void OnEnable() override;
    // After every chip's own binding, which drops what a copied button carries.
    void Start() override;
    void OnDisable() override;

  private:
    engine::Event<std::array<std::string, 2>>::Id listening_ = 0;
};

} // namespace app
