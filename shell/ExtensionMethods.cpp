/*
 * Reads loosely typed JSON tables without throwing on absent or oddly typed entries: lookups go
 * through one null-tolerant find, and the getters turn what they cannot use into null, 0 or an
 * empty text. The rest reshapes tables and text lists, and fits a text into a label. Returned
 * pointers point into the caller's table, so they last only as long as the entry stays in place.
 */
#include "shell/ExtensionMethods.h"

#include "engine/ui/Text.h"
#include "shell/FormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace app {
namespace {

using Json = ExtensionMethods::Json;

constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

// Null for a null table, a value that is not an object, or an absent key. An entry holding JSON
// null is still found, so callers test for that themselves.
const Json* Find(const Json* table, std::string_view key) {
    if (table == nullptr || !table->is_object()) return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : &*it;
}

std::string TextForm(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return FormatNumber(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    case Json::value_t::null:
        return "";
    default: // tables, lists, binary: nobody reads these texts, but they must not be empty
        // The replace handler substitutes invalid UTF-8, where the default one would throw.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// A decimal integer with an optional sign and blanks around it; anything else, or out of range, is 0.
std::int32_t ParseInt(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    // from_chars accepts a leading minus but no plus, so the plus is removed by hand.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return 0; // from_chars would take this second sign
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "12a" gives 0, not 12.
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Rounds to the nearest integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Infinities and NaN
// give 0.
std::int32_t RoundToInt(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = fraction < 0.5 ? floor : floor + 1;
    if (fraction == 0.5 && std::fmod(floor, 2) == 0) rounded = floor; // ties go to the even neighbour
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined behaviour.
    return rounded < kIntMin || rounded > kIntMax ? 0 : static_cast<std::int32_t>(rounded);
}

} // namespace

// Also true for a null table or one that is not an object. Zero, false and empty lists count as
// present.
bool ExtensionMethods::isKeyNull(const Json* table, std::string_view key) {
    const Json* value = Find(table, key);
    if (value == nullptr || value->is_null()) return true;
    // Only a text can have the text form "null" or the empty text form.
    if (!value->is_string()) return false;
    const auto& text = value->get_ref<const std::string&>();
    return text.empty() || text == "null";
}

const Json* ExtensionMethods::GetHashtable(const Json* table, std::string_view key) {
    const Json* value = Find(table, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

// A result of 0 may mean a real zero, an absent entry, an unreadable text or a number out of
// range; callers that must tell them apart need isKeyNull.
std::int32_t ExtensionMethods::GetHashtableValue(const Json* table, std::string_view key) {
    if (isKeyNull(table, key)) return 0;
    // Find cannot return null here, as isKeyNull has already ruled that out.
    const Json& value = *Find(table, key);
    switch (value.type()) {
    case Json::value_t::number_integer: {
        const auto number = value.get<std::int64_t>();
        return number < kIntMin || number > kIntMax ? 0 : static_cast<std::int32_t>(number);
    }
    // The JSON parser stores non-negative integers as unsigned, so ordinary counts and ids arrive
    // here.
    case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(kIntMax) ? 0 : static_cast<std::int32_t>(number);
    }
    case Json::value_t::number_float:
        return RoundToInt(value.get<double>());
    case Json::value_t::string:
        return ParseInt(value.get_ref<const std::string&>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        return 0;
    }
}

std::string ExtensionMethods::GetHashtableStringValue(const Json* table, std::string_view key) {
    return isKeyNull(table, key) ? std::string() : TextForm(*Find(table, key));
}

const Json* ExtensionMethods::GetHashtableArray(const Json* table, std::string_view key) {
    const Json* value = Find(table, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

// The copy is deep, so changing it leaves the source alone. No value means there was no table, as
// opposed to an empty one.
std::optional<Json> ExtensionMethods::CopyHashtable(const Json* table) {
    if (table == nullptr || !table->is_object()) return std::nullopt;
    return *table;
}

// Rebuilds the table with "0" written first and the old entries moved in after it. A table that
// already has a "0" stays as it is and value is dropped.
void ExtensionMethods::InsertFirst(Json* table, Json value) {
    if (table == nullptr || !table->is_object() || table->contains("0")) return;
    Json result = Json::object();
    result["0"] = std::move(value);
    for (auto& [key, entry] : table->items())
        result[key] = std::move(entry);
    *table = std::move(result);
}

std::vector<std::string> ExtensionMethods::GetSortKeys(const Json* table) {
    std::vector<std::string> keys;
    if (table == nullptr || !table->is_object()) return keys;
    for (const auto& [key, value] : table->items())
        keys.push_back(key);
    // Keys compare as text, so "10" comes before "9".
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Builds a new table whose keys come from each record's field, padded to eight digits so that
// non-negative numbers of up to eight digits compare correctly as text. Records are added in the
// source's order. A field that does not read as an integer counts as 0.
std::optional<Json> ExtensionMethods::SortHashTable(const Json* table, std::string_view field) {
    if (table == nullptr || !table->is_object()) return std::nullopt;
    Json result = Json::object();
    for (const auto& [key, record] : table->items()) {
        const Json* number = Find(&record, field);
        if (number == nullptr) continue; // not a record, or a record without the field
        std::string newKey = std::to_string(ParseInt(TextForm(*number)));
        if (newKey.size() < 8) newKey.insert(0, 8 - newKey.size(), '0');
        // Records with equal numbers are all kept: the first 12 becomes "00000012", the next
        // "000000121", then "000000122", which as text still come before "00000013".
        if (result.contains(newKey)) {
            int suffix = 1;
            while (result.contains(newKey + std::to_string(suffix)))
                ++suffix;
            newKey += std::to_string(suffix);
        }
        result[newKey] = record;
    }
    return result;
}

std::string ExtensionMethods::Tostring(const std::vector<std::string>& list) {
    std::string text;
    for (const auto& item : list)
        text += item + ",";
    // Removes every trailing comma, so empty items at the end vanish too: "a", "b", "" builds
    // "a,b,," and returns "a,b". A list of only empty items gives an empty text.
    const auto last = text.find_last_not_of(',');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// Keeps the first occurrence's place and returns the caller's own list, so calls can be chained.
std::vector<std::string>& ExtensionMethods::AddUnique(std::vector<std::string>& list,
                                                      const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    return list;
}

engine::Text& ExtensionMethods::SetText(engine::Text& label, std::string_view value) {
    // When the text does not fit, one visible character is given up for the ellipsis: with 10
    // characters and room for 6, the label shows 5 and "…". Zero is handled separately because
    // visible - 1 would wrap around to a huge unsigned number.
    const std::size_t visible = label.VisibleCharacters(value);
    if (visible >= engine::CharacterCount(value))
        label.text = value;
    else if (visible == 0)
        label.text = "…";
    else
        label.text = std::string(engine::FirstCharacters(value, visible - 1)) + "…";
    return label;
}

} // namespace app
