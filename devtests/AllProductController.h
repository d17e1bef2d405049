#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "shell/MScrollView.h"

namespace app {

// Two lists that grow by ten tiles the first time each is dragged to its end.
class AllProductController : public engine::Component {
  public:
    // Scene-set tile template.
    engine::Ref<engine::SceneObject> ProductItem;
    engine::Ref<engine::Dropdown> Drd_Type, Drd_BrandList, Drd_ProductCustomList,
        Drd_FunctionList; // not read
    // Scene-set.
    engine::Ref<MScrollView> ScrollRect_Product;
    engine::Ref<MScrollView> ScrollRect_Record;

    // Ten copies of the tile under the list's content; false, so that the list asks no more.
    bool AddElement(engine::ScrollRect& list);

  protected:
    void Start() override;
};

} // namespace app
