#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace app {

// A row of the placed-products list: one kind of product with its thumbnail, name and count. Taps
// select its products in the room in turn; a row of a single product selects it and closes the list.
class ProductListItem : public engine::Component {
  public:
    static constexpr int kPictureSize = 140;

    engine::Ref<engine::Text> ItemName;
    engine::Ref<engine::Text> ItemNum;
    engine::Ref<engine::RawImage> ItemPic;
    // The group's placed products, in the room's order.
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Ref<engine::SceneObject> mroot;
    // How many taps have stepped through the group.
    int index = 0;

    // Fills the row (its own widgets, found by name, since a row is a copy of the template row),
    // fetches the thumbnail and binds the row's button.
    void InitData(const std::string& name, int count, const std::string& picture,
                  std::vector<engine::Ref<engine::Transform>> products, engine::SceneObject* root);
    // Selects the next product of the group that still stands in the room and records the change.
    void onClick();

  private:
    void ShowPicture(const std::string& key);
    // The product the tap is for: the next one still in the room, stepping index past the others.
    engine::Transform* NextTarget();
};

} // namespace app
