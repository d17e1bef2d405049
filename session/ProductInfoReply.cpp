/*
 * Turns the parsed JSON of a product description into fields of a product record. ReadSection,
 * ReadSku and ReadSpu each handle one reply shape and leave the details to shared helpers:
 * AppendPlatformUnits unwraps the platforms and hands their units to AppendUnits, and ReadSize
 * reads the dimensions. Units are appended, so reading the same reply twice into one record
 * doubles them.
 */
#include "session/ProductInfoReply.h"

#include "session/CameraSettingData.h"
#include "session/DravelHome.h"
#include "session/OBJFILE.h"
#include "shell/ExtensionMethods.h"

#include <memory>

namespace app {

bool ProductInfoReply::ReadSection(const Json* val, ProductItemData& record) {
    const Json* items = ExtensionMethods::GetHashtableArray(val, "sectionitem");
    if (!items) return false;
    for (const Json& item : *items) {
        // Entries of other kinds are passed over; if the second and third entries are both
        // "sku_base", only the second is read.
        if (ExtensionMethods::GetHashtableStringValue(&item, "identify") != DravelHome::Config::SKUBASE)
            continue;
        const Json* data = ExtensionMethods::GetHashtable(&item, "data");
        record.id =
            ExtensionMethods::GetHashtableStringValue(ExtensionMethods::GetHashtable(data, "spu_id"), "$id");
        record.SetOrder(ExtensionMethods::GetHashtable(data, "order"));
        record.type = "spu";
        record.ProductItemDataType = ProductItemDataType::Spu;
        return true;
    }
    return false;
}

bool ProductInfoReply::ReadSku(const Json* val, ProductItemData& record) {
    const Json* units = ExtensionMethods::GetHashtable(val, "obj_files");
    if (!units) return false;
    AppendUnits(units, record);
    // A reply without a size gives (0, 0, 0), which must not wipe a size the record already has;
    // (0, 0, 750) is still taken.
    if (const engine::Vector3 size = ReadSize(val); size != engine::Vector3()) record.Size = size;
    return true;
}

void ProductInfoReply::ReadSpu(const Json* val, ProductItemData& record) {
    AppendPlatformUnits(ExtensionMethods::GetHashtable(val, "platforms"), record);
    record.SetOrder(ExtensionMethods::GetHashtable(val, "order"));
    record.Size = ReadSize(val);
}

void ProductInfoReply::AppendUnits(const Json* units, ProductItemData& record) {
    // Null or an array adds nothing, so callers can pass on a lookup's result unchecked.
    if (!units || !units->is_object()) return;
    for (const Json& unit : *units)
        if (unit.is_object()) record.OBJFILES->push_back(std::make_shared<OBJFILE>(unit));
}

void ProductInfoReply::AppendPlatformUnits(const Json* platforms, ProductItemData& record) {
    if (!platforms || !platforms->is_object()) return;
    for (const Json& platform : *platforms)
        AppendUnits(ExtensionMethods::GetHashtable(&platform, "units"), record);
}

engine::Vector3 ProductInfoReply::ReadSize(const Json* val) {
    return CameraSettingData::CreateVector3(ExtensionMethods::GetHashtable(val, "size"));
}

} // namespace app
