#include "editing/ProductsInfo.h"

#include "editing/HighControllerSlider.h"
#include "editing/ProductsController.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "session/DataManager.h"
#include "session/SessionStartup.h"
#include "shell/ExtensionMethods.h"
#include "shell/SessionHub.h"
#include "shell/SimpleTimer.h"
#include "shell/UIRoot.h"
#include "shell/WarningPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The app's own brand: its items are shown but not for sale.
constexpr std::string_view kOwnBrand = "Lumora";
constexpr std::string_view kColon = "：";

std::string Text(const Json* table, std::string_view key) {
    return ExtensionMethods::GetHashtableStringValue(table, key);
}

// "：" and, when the price is to be shown, the symbol and the price's integer part (toward zero).
std::string PricePart(const Json* reply) {
    const std::string price = Text(reply, "price");
    const std::string shown = Text(reply, "is_show_price");
    if (price.empty() || shown.empty() || shown == "0") return std::string(kColon);
    double value = 0;
    const auto [end, error] = std::from_chars(price.data(), price.data() + price.size(), value);
    if (error != std::errc() || end != price.data() + price.size() || !std::isfinite(value) ||
        std::fabs(value) >= 1e15) {
        engine::Debug::LogWarning("ProductsInfo: the price \"" + price + "\" is no number and is not shown");
        return std::string(kColon);
    }
    const bool hasSymbol = !ExtensionMethods::isKeyNull(reply, "price_symbol");
    const std::string symbol = hasSymbol ? Text(reply, "price_symbol") : "*";
    return std::string(kColon) + symbol + std::to_string(static_cast<long long>(std::trunc(value)));
}

std::string Label(std::string_view key) {
    return SessionHub::Language(key) + std::string(kColon);
}

void SetText(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (widget) widget->text = text;
}

} // namespace

void ProductsInfo::Start() {
    NetInterface = Interface::Create();
    BindCallback();
}

void ProductsInfo::BindCallback() {
    _callback = [self = engine::Ref<ProductsInfo>(this)](const Json* reply) {
        if (self) self->InitData(reply);
    };
}

bool ProductsInfo::ShowsCard() const {
    const ProductsController* controller = ProductsController::Instance();
    return controller && controller->introduced.get() == this;
}

void ProductsInfo::GetInfo() {
    if (sprite_Product && sprite_Logo) {
        if (image_Product) image_Product->sprite = sprite_Product;
        if (image_Logo) {
            image_Logo->sprite = sprite_Logo;
            // The card is shared: a product without a logo shown before may have hidden it.
            image_Logo->gameObject()->SetActive(true);
        }
        ShowTexts();
        return;
    }
    if (!productItemData) return;
    // A copy asked before its first frame has neither yet.
    if (!NetInterface) NetInterface = Interface::Create();
    if (!_callback) BindCallback();
    NetInterface->getProductDetail(productItemData->id, productItemData->type, nullptr, _callback);
}

void ProductsInfo::InitData(const Json* reply) {
    if (!reply) return;
    val = *reply;
    text_Name = productItemData ? productItemData->name : std::string();
    text_productNum = Label("productCode") + Text(reply, "platform_number");
    text_productPrice = SessionHub::Language("productPrice") + PricePart(reply);
    text_productSize = Label("specifications") + Text(reply, "productDimensions");
    text_howLong = Label("ordercycle") + Text(reply, "purchasing_cycle");

    // A download started for an earlier reply would overwrite this one's picture when it ends.
    StopCardDownloads();
    if (const std::string picture = Text(reply, "filesrc"); !picture.empty())
        i_GetProductImage = StartRoutine(GetProductImage(picture));
    const std::string logo = Text(reply, "logo");
    if (!logo.empty()) i_GetLogoImage = StartRoutine(GetLogoImage(logo));
    if (!ShowsCard()) return;
    if (image_Logo) image_Logo->gameObject()->SetActive(!logo.empty());
    ShowTexts();
}

void ProductsInfo::StopCardDownloads() {
    StopRoutine(i_GetProductImage);
    StopRoutine(i_GetLogoImage);
    i_GetProductImage = i_GetLogoImage = 0;
}

void ProductsInfo::ShowTexts() {
    SetText(name, text_Name);
    SetText(productNum, text_productNum);
    SetText(productPrice, text_productPrice);
    SetText(productSize, text_productSize);
    SetText(howLong, text_howLong);
    if (image_Feimaipin)
        image_Feimaipin->gameObject()->SetActive(productItemData && productItemData->brand_id == kOwnBrand);
}

engine::Routine ProductsInfo::GetProductImage(std::string path) {
    return GetImage(std::move(path), {766, 550}, &ProductsInfo::sprite_Product, &ProductsInfo::image_Product);
}

engine::Routine ProductsInfo::GetLogoImage(std::string path) {
    return GetImage(std::move(path), {225, 80}, &ProductsInfo::sprite_Logo, &ProductsInfo::image_Logo);
}

engine::Routine ProductsInfo::GetImage(std::string path, engine::Vector2 size,
                                       std::shared_ptr<const engine::Sprite> ProductsInfo::*cached,
                                       engine::Ref<engine::Image> ProductsInfo::*shown) {
    std::string failure;
    std::shared_ptr<const engine::Sprite> picture;
    co_await SessionStartup::GetPicture(DataManager::GetTheHttp(path, size), failure, picture);
    if (!picture) {
        engine::Debug::LogWarning("ProductsInfo: the card picture " + path + " cannot be loaded: " +
                                  (failure.empty() ? "the reply is no PNG or JPEG picture" : failure));
        co_return;
    }
    this->*cached = picture;
    if (ShowsCard() && this->*shown) (this->*shown)->sprite = picture;
}

void ProductsInfo::BeginTimer() {
    SimpleTimer* created = SimpleTimer::Create();
    timer = created;
    const engine::Ref<ProductsInfo> self(this);
    created->SetEvent([self] {
        if (self) self->Overtime();
    });
    created->Begin(kDescriptionSeconds);
}

void ProductsInfo::StopTimer() {
    if (!timer) return;
    timer->Stop();
    engine::Destroy(timer->gameObject());
    timer = nullptr;
}

void ProductsInfo::Overtime() {
    isovertime = true;
    if (timer) engine::Destroy(timer->gameObject());
    timer = nullptr;
    HttpLoadBean entry;
    entry.name = "GetProductInfo";
    entry.loadingtime = "-1";
    entry.id = productItemData ? productItemData->id : std::string();
    entry.WriteLog();
    UIRoot* root = UIRoot::Instance();
    const engine::Ref<engine::Transform> product(transform());
    WarningPanel::Show(SessionHub::Language("loadmodelovertime"), root ? root->transform() : nullptr,
                       [product] {
                           if (!product) return;
                           if (ProductsController* controller = ProductsController::Instance()) {
                               if (controller->CurrentProduct() == product.get())
                                   controller->SetCurrentProduct(nullptr);
                               controller->RemoveProduct(product.get());
                           }
                           if (auto* info = product->gameObject()->GetComponent<ProductsInfo>();
                               info && info->productItemData)
                               ShowReplaced(*info->productItemData);
                           engine::Destroy(product->gameObject());
                       });
}

void ProductsInfo::ShowReplaced(ProductItemData& record) {
    engine::Transform* old = record.addsource == 2 ? record.replaceproduct.get() : nullptr;
    record.replaceproduct = nullptr;
    if (record.addsource == 2) record.addsource = 0;
    if (!old) return;
    old->gameObject()->SetActive(true);
    ProductsController* controller = ProductsController::Instance();
    if (controller && std::none_of(controller->products.begin(), controller->products.end(),
                                   [old](const engine::Ref<engine::Transform>& p) { return p == old; }))
        controller->products.emplace_back(old);
}

void ProductsInfo::OnTriggerEnter(engine::Collider* other) {
    if (!other || !productItemData || !productItemData->isontables) return;
    const auto* below = other->GetComponent<ProductsInfo>();
    const auto* box = dynamic_cast<const engine::BoxCollider*>(other);
    if (!below || !below->productItemData || below->productItemData->productsType() != 0 || !box) return;
    ProductsController* controller = ProductsController::Instance();
    if (!controller || !controller->highControllerSlider || controller->CurrentProduct() != transform())
        return;
    // The collider's height is in model metres: at the product's Scale percentage this is its height
    // in cm.
    const ProductItemData& base = *below->productItemData;
    productItemData->High = base.High + static_cast<int>(box->size.y * static_cast<float>(base.Scale));
    controller->highControllerSlider->SetSliderValue(productItemData->High);
}

void ProductsInfo::OnDestroy() {
    if (ProductsController* controller = ProductsController::Instance())
        controller->RemoveProduct(transform());
}

} // namespace app
