/*
 * Fills, copies and numbers product records and fetches the files their units need. DownFile
 * gathers the distinct file names and starts IDown, which requests them one after the other and
 * counts the answers. Clone hands on the unit and order pointers instead of copying their
 * contents, so units added through one record show up in the other, and takes a new uid from
 * NextUid.
 */
#include "session/ProductItemData.h"

#include "framework/utils/NuboUtils.h"
#include "session/OBJFILE.h"
#include "session/ResourceManager.h"
#include "session/ResourceTool.h"
#include "shell/ExtensionMethods.h"
#include "shell/StartCoroutineManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace app {

// Moves anchors that start at 1 to types that start at 0: 1 becomes 0 and 3 becomes 2, while 0
// stays 0 and so also counts as floor.
void ProductItemData::SetProductsType(std::int32_t anchor) {
    // The lowest anchor from a reply stays the lowest type instead of overflowing.
    _productsType = anchor == 0 ? 0 : anchor == INT32_MIN ? INT32_MIN : anchor - 1;
}

void ProductItemData::SetOrder(const Json* table) {
    // Clones share Dorder, so it is emptied in place.
    Dorder->clear();
    if (table == nullptr || !table->is_object()) {
        Horder.reset();
        return;
    }
    // The copy is made before the old table is released, so a caller may pass the record's own
    // order().
    Horder = std::make_shared<const Json>(*table);
    for (const auto& [key, value] : Horder->items())
        Dorder->emplace_back(key, ExtensionMethods::GetHashtableStringValue(Horder.get(), key));
}

ProductItemData ProductItemData::Clone() const {
    // Fields are carried over by name, so a new field that a placement needs must be added to this
    // list.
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

bool ProductItemData::Init(std::function<void(ProductItemData& filled)> onFinish) const {
    return ResourceTool::Create("AR_GetProductInfo")->GetProductInfo(*this, std::move(onFinish));
}

namespace {

struct PendingFile {
    std::string name;
    bool model = false;
};

StepRoutine IDown(std::vector<PendingFile> files, std::string type, std::string id,
                  ProductItemData::OneResourceFinish progress, std::function<void()> onFinish) {
    // Shared with the callbacks, so the counter stays valid even if one runs after the routine is
    // gone.
    auto done = std::make_shared<int>(0);
    const int total = static_cast<int>(files.size());
    for (const PendingFile& file : files) {
        // Taken before the request, because the answer may come inside GetResource, and then there
        // is nothing to wait for. With before at 2, the routine otherwise resumes once the count
        // is 3.
        const int before = *done;
        ResourceTool::Create(type + "_" + file.name)
            ->GetResource(
                file.name, file.model ? ResourceType::OBJ : ResourceType::Image,
                [done, file, id, progress, total](const std::string&) {
                    ++*done;
                    if (file.model)
                        if (ResourceManager* cache = ResourceManager::Instance())
                            cache->RecordFileModel(file.name, std::nullopt, id);
                    if (progress) progress(*done, total);
                },
                0, 0, 500, nullptr, nullptr);
        const int* count = done.get();
        if (*done == before) co_yield engine::Until{[count, before] { return *count > before; }};
    }
    if (onFinish) onFinish();
}

} // namespace

void ProductItemData::DownFile(OneResourceFinish progress, std::function<void()> onFinish) const {
    std::vector<PendingFile> files;
    const auto collect = [&files](const std::string& name, bool model) {
        if (name.empty()) return;
        // A file used by two units is fetched once, in the role it was first seen in, picture or
        // model.
        for (const PendingFile& file : files)
            if (file.name == name) return;
        files.push_back({name, model});
    };
    for (const std::shared_ptr<OBJFILE>& unit : *OBJFILES) {
        collect(unit->ValidData.picfile, false);
        collect(unit->ValidData.objfile, true);
    }
    StartCoroutineManager::Getsingle(
        IDown(std::move(files), type, id, std::move(progress), std::move(onFinish)))
        ->Start();
}

std::int64_t ProductItemData::NextUid() {
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now = Nubo::Utils::NuboUtils::ConvertDateTimeInt(Nubo::Utils::DateTime::Now());
    std::int64_t previous = last.load();
    std::int64_t next = 0;
    do {
        // With last at 1000, a call at 1000 gives 1001 and one at 5000 gives 5000; if the clock is
        // set back, counting goes on from last. When another thread was quicker, the exchange
        // reloads previous and the step is repeated.
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

} // namespace app
