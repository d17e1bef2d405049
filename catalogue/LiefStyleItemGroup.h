#pragma once

#include "catalogue/LiefStyleItem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "session/productCategory.h"
#include "shell/BaseScroolViewItem.h"

#include <array>
#include <optional>
#include <string>

namespace app {

// A lifestyle group's block: its title, its "all" chip and a chip per entry.
class LiefStyleItemGroup : public BaseScroolViewItem {
  public:
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<app::LiefStyleItem> LiefStyleItem; // the "all" chip, template of the others
    std::optional<lifeStyle> g_lifeStyle;          // tables are copied, not assigned

    LiefStyleItemGroup& Init(const lifeStyle& g);
    // Marks the chip of [pkey, key], none for an empty pkey.
    void OnSelectLifeStyle(const std::array<std::string, 2>& choice);
    // The "all" chip takes a cell of its own, so it counts among the chips.
    void InitHight() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Event<std::array<std::string, 2>>::Id listening_ = 0;
};

} // namespace app
