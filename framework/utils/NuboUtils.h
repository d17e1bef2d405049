#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "framework/utils/DateTime.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Nubo::Utils {

// One entry of a record type's field table, which setValueByHashtable fills the record by. A record
// declares `static const auto& Fields()` returning its entries in declaration order; members that are
// not serialized are simply not listed. Properties are marked, so they can be left out.
template <class T> struct Field {
    using Member = std::variant<std::int32_t T::*, std::int64_t T::*, float T::*, double T::*, bool T::*,
                                std::string T::*, std::vector<std::string> T::*, nlohmann::ordered_json T::*>;

    std::string_view name;
    Member member;
    bool property = false;
};

class NuboUtils {
  public:
    // Milliseconds since 1970-01-01 of the wall-clock reading taken as UTC+8.
    static std::int64_t ConvertDateTimeInt(DateTime time);
    // The UTC+8 wall-clock reading of `time` whole seconds since 1970-01-01 00:00 UTC; std::out_of_range
    // when that falls outside the years 1 to 9999.
    static DateTime ConvertIntDateTime(std::int64_t time);
    // MD5 of the text's bytes in lower-case hexadecimal.
    static std::string md5(std::string_view str);
    // "hh:mm:ss"; hours are never cut.
    static std::string ConvertTimeIntToString(std::int32_t seconds);
    // As above with only the units needed; seconds always with two digits.
    static std::string ConvertTimeIntToStringdynamic(std::int32_t seconds);
    // Hours with one decimal, "." whatever the locale.
    static std::string ConvertTimeIntToDouble(std::int32_t seconds);
    // The decimal digit of _x at position _index, 1 being the ones; negative for a negative _x.
    static std::int32_t GetNumberTen(std::int32_t _x, std::int32_t _index);
    static std::string GetDeviceUniqueIdentifier();
    // Every sample × 32767, truncated toward zero, as 16-bit little-endian values in the clip's order.
    static std::vector<std::uint8_t> ConvertAudioClipToBytes(const engine::AudioClip& clip);

    // Server time in seconds: setServerTime stores a server reading, CurrentServerTime advances it by
    // the seconds passed since. Any thread; off the main thread each waits for the next frame.
    static void setServerTime(std::int64_t serverTime);
    static std::int64_t CurrentServerTime();

    // A new object `name` under `_parent` (none: top level) at local position zero and scale one,
    // carrying a new T; none once the application has begun to quit.
    template <class T> static T* CreateBindingGameObject(std::string name, engine::Transform* _parent) {
        if (engine::Application::isQuitting()) {
            return nullptr;
        }
        engine::SceneObject* object = engine::SceneObject::Create(std::move(name));
        object->transform()->SetParent(_parent);
        object->transform()->localScale = engine::Vector3::one();
        object->transform()->localPosition = engine::Vector3::zero();
        return object->AddComponent<T>();
    }

    static engine::Quaternion QuaternionFromMatrix(const engine::Matrix4x4& m);
    // World rotation from the matrix's rotation part, world position from its column 3.
    static void TransformFromMatrix(const engine::Matrix4x4& matrix, engine::Transform& trans);
    // The plain sum of local positions from _curTrans up to (not including) _localTransRoot, which
    // must be _curTrans or one of its ancestors.
    static engine::Vector3 LocalPositionInTransform(const engine::Transform* _curTrans,
                                                    const engine::Transform* _localTransRoot);

    // None (not an empty sequence) for an empty source or no converter.
    template <class SrcT, class DesT>
    static std::optional<std::vector<DesT>>
    ConvertToArray(std::span<const SrcT> source, const std::function<DesT(const SrcT&)>& converter) {
        if (source.empty() || !converter) {
            return std::nullopt;
        }
        std::vector<DesT> converted;
        converted.reserve(source.size());
        for (const SrcT& item : source) {
            converted.push_back(converter(item));
        }
        return converted;
    }

    template <class SrcT, class DesT>
    static std::optional<std::vector<DesT>> ConvertToList(const std::vector<SrcT>& source,
                                                          const std::function<DesT(const SrcT&)>& converter) {
        return ConvertToArray<SrcT, DesT>(source, converter);
    }

    // The record's bytes as laid out in memory.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    static std::vector<std::uint8_t> RawSerializeEx(const T& anything) {
        std::vector<std::uint8_t> bytes(sizeof(T));
        std::memcpy(bytes.data(), &anything, sizeof(T));
        return bytes;
    }

    // A record read from the start of the bytes; none when they are too few.
    template <class T>
    requires std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>
    static std::optional<T> RawDeserializeEx(std::span<const std::uint8_t> rawdatas) {
        if (rawdatas.size() < sizeof(T)) {
            return std::nullopt;
        }
        T record;
        std::memcpy(&record, rawdatas.data(), sizeof(T));
        return record;
    }

    // Replaces _obj by a default T and fills it from the JSON object by T's field table, then its
    // properties unless _onlyField. Missing keys are logged as warnings; null values and failed
    // conversions as errors unless _allowError. Never fails.
    template <class T>
    static void setValueByHashtable(T& _obj, const nlohmann::ordered_json& _table, bool _allowError,
                                    bool _onlyField) {
        _obj = T{};
        for (const bool properties : {false, true}) {
            if (properties && _onlyField) {
                break;
            }
            for (const Field<T>& field : T::Fields()) {
                if (field.property == properties) {
                    std::visit(
                        [&](auto member) { FillMember(_obj.*member, field.name, _table, _allowError); },
                        field.member);
                }
            }
        }
    }

  private:
    template <class V>
    static void FillMember(V& target, std::string_view name, const nlohmann::ordered_json& table,
                           bool allowError) {
        if (const nlohmann::ordered_json* value = FieldValue(name, table, allowError)) {
            try {
                Store(*value, target);
            } catch (const std::exception& failure) {
                ReportFailure(name, failure.what(), allowError);
            }
        }
    }

    // The value under name, or none after the missing-key warning or the null error.
    static const nlohmann::ordered_json* FieldValue(std::string_view name,
                                                    const nlohmann::ordered_json& table, bool allowError);
    static void ReportFailure(std::string_view name, std::string_view failure, bool allowError);

    // The general value conversion; each throws a std::exception saying why a value does not fit.
    static void Store(const nlohmann::ordered_json& value, std::int32_t& target);
    static void Store(const nlohmann::ordered_json& value, std::int64_t& target);
    static void Store(const nlohmann::ordered_json& value, float& target);
    static void Store(const nlohmann::ordered_json& value, double& target);
    static void Store(const nlohmann::ordered_json& value, bool& target);
    static void Store(const nlohmann::ordered_json& value, std::string& target);
    static void Store(const nlohmann::ordered_json& value, std::vector<std::string>& target);
    static void Store(const nlohmann::ordered_json& value, nlohmann::ordered_json& target);
};

} // namespace Nubo::Utils
