#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/Interface.h"
#include "session/ProductItemData.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

class SimpleTimer;

// On the root of every placed product: its record, the timer that waits for its description, and
// the cached content of its detail card. The product's object is named by the record's uid.
class ProductsInfo : public engine::Component {
  public:
    static constexpr float kDescriptionSeconds = 15;

    // The last detail reply.
    nlohmann::ordered_json val;
    // The detail card's widgets and their cached content.
    engine::Ref<engine::Image> image_Product;
    engine::Ref<engine::Image> image_Logo;
    engine::Ref<engine::Image> image_Feimaipin;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> productNum;
    engine::Ref<engine::Text> productPrice;
    engine::Ref<engine::Text> productSize;
    engine::Ref<engine::Text> howLong;
    std::shared_ptr<const engine::Sprite> sprite_Product;
    std::shared_ptr<const engine::Sprite> sprite_Logo;
    std::string text_Name;
    std::string text_productNum;
    std::string text_productPrice;
    std::string text_productSize;
    std::string text_howLong;
    // Set by whoever creates the placed product; edited in place by room editing.
    std::shared_ptr<ProductItemData> productItemData;
    // The running description timer, if any.
    engine::Ref<SimpleTimer> timer;
    // The detail request's handler and agent.
    Interface::OnReturnCallBack _callback;
    std::shared_ptr<Interface> NetInterface;
    // The description did not come in time: the product goes, and a late description is ignored.
    bool isovertime = false;
    // The card's running picture downloads.
    engine::RoutineHandle i_GetProductImage = 0;
    engine::RoutineHandle i_GetLogoImage = 0;
    // The model could not be built: the product goes when it is deselected.
    bool badModel = false;

    // Starts the description timer; called right after placing a product whose description is
    // still being fetched.
    void BeginTimer();
    // The description came: the timer ends without firing.
    void StopTimer();
    // The timer fired: logged, the warning shown; closing it removes and destroys the product.
    void Overtime();

    // A replacement that will not come (no placeholder, its description or model failed): the
    // product it was to replace is shown and placed again, and the record forgets it.
    static void ShowReplaced(ProductItemData& record);

    // A product that may stand on tables, selected, set down on a floor product, stands on its top.
    void OnTriggerEnter(engine::Collider* other) override;

  protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace app
