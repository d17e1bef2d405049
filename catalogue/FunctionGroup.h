#pragma once

#include "catalogue/FuntctionItem.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "session/productCategory.h"
#include "shell/BaseScroolViewItem.h"

#include <optional>
#include <vector>

namespace app {

// One function's block on a module page: its name, its "all" chip and one chip per category item.
class FunctionGroup : public BaseScroolViewItem {
  public:
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<FuntctionItem> UIFuntctionItem;   // the "all" chip, template of the others
    std::optional<function> g_function;           // tables are copied, not assigned
    engine::Ref<engine::SceneObject> line;        // the separator "Line" below the block
    std::vector<engine::Ref<FuntctionItem>> list; // the item chips, in build order

    FunctionGroup& Init(const function& f);
    // Marks the item chip whose identify is the filter's category.
    void SetCurrentSelectFucntion();
    // The chip rows' height with the title and margins; places the separator under them.
    void InitHight() override;
};

} // namespace app
