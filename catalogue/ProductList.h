#pragma once

#include "catalogue/ProductListItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// The editor's list of the products placed in the room, one row per kind of product, in sections
// by product class. Made each time it opens and filled when it starts; it does not follow later
// changes in the room.
class ProductList : public engine::Component {
  public:
    static constexpr std::string_view kTemplate = "Prefabs/ProductListNew";

    // How many placed products share a key, and which, in the room's order.
    struct ItemData {
        int conut = 0;
        std::vector<engine::Ref<engine::Transform>> targets;
    };
    // The three parts of a kind of product, kept apart (a comma in a name cannot shift them).
    struct Key {
        std::string imageSrc;
        std::string name;
        std::string id;
        bool operator==(const Key&) const = default;
    };
    // In the order the keys were first met.
    using Groups = std::vector<std::pair<Key, ItemData>>;

    // The row template (hidden); its parent holds the rows.
    engine::Ref<ProductListItem> producLtistItem;
    // Shown when the room has no products.
    engine::Ref<engine::SceneObject> Tip;
    engine::Ref<engine::Button> closebutton;
    // The rows made, in order.
    std::vector<engine::Ref<ProductListItem>> list;

    // Made from the template under the parent, keeping the template's local placement; null, with an
    // error, when the template is missing.
    static ProductList* Create(engine::Transform* parent);

    // Builds the rows again from the room's products: the classes "8", "1", then "2"; products of
    // any other class get no row.
    void InitProducLtist();
    // The rows of the groups whose first product is of the class.
    void InstantiateItem_classify(const Groups& groups, std::string_view classify);

  protected:
    void Start() override;
};

} // namespace app
