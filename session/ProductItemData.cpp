#include "session/ProductItemData.h"

#include "framework/utils/NuboUtils.h"
#include "shell/ExtensionMethods.h"

#include <algorithm>
#include <atomic>

namespace app {

void ProductItemData::SetProductsType(std::int32_t anchor) {
    _productsType = anchor == 0 ? 0 : anchor - 1;
}

void ProductItemData::SetOrder(const Json* table) {
    // Clones share Dorder, so it is emptied in place.
    Dorder->clear();
    if (table == nullptr || !table->is_object()) {
        Horder.reset();
        return;
    }
    Horder = std::make_shared<const Json>(*table);
    for (const auto& [key, value] : Horder->items())
        Dorder->emplace_back(key, ExtensionMethods::GetHashtableStringValue(Horder.get(), key));
}

ProductItemData ProductItemData::Clone() const {
    ProductItemData copy;
    copy.brand_id = brand_id;
    copy.classify = classify;
    copy.id = id;
    copy.imageSrc = imageSrc;
    copy.name = name;
    copy.type = type;
    copy.ProductItemDataType = ProductItemDataType;
    copy.third_classify = third_classify;
    copy.model_Position = model_Position;
    copy.model_angle = model_angle;
    copy.model_scale = model_scale;
    copy.Size = Size;
    copy.sourceIndex = sourceIndex;
    copy._productsType = _productsType;
    copy.High = High;
    copy.isontables = isontables;
    copy.OBJFILES = OBJFILES;
    copy.Dorder = Dorder;
    copy.Horder = Horder;
    copy.uid = NextUid();
    return copy;
}

std::int64_t ProductItemData::NextUid() {
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
    std::int64_t previous = last.load();
    std::int64_t next = 0;
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

} // namespace app
